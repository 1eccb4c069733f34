/*
 * Lays out tooltip text and measures it through the same Make, so the line breaks used for the
 * size are those that get drawn.
 */
#include "TooltipLayout.h"

namespace NORVELL_STUDIO
{
juce::TextLayout TooltipLayout::Make (const juce::Font& font, const juce::String& text, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, font.withHeight (fontHeight).withStyle (juce::Font::plain), colour);
    juce::TextLayout layout;
    // Breaks are chosen to give lines of similar length within maxWidth.
    layout.createLayoutWithBalancedLineLengths (string, maxWidth);
    return layout;
}

juce::Point<int> TooltipLayout::GetSize (const juce::Font& font, const juce::String& text)
{
    // The colour has no effect on the size, so any would do.
    const juce::TextLayout layout = Make (font, text, juce::Colours::black);
    return { (int) (layout.getWidth() + (float) extraWidth), (int) (layout.getHeight() + (float) extraHeight) };
}

} // namespace NORVELL_STUDIO

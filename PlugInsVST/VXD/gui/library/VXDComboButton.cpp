/*
 * Paints a text button as a drop-down field, with a fixed blue and the default font as fallbacks
 * while no look and feel exists.
 */
#include "VXDComboButton.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDComboButton::VXDComboButton (const juce::String& name) : juce::TextButton (name) { setTooltip ({}); }

juce::Path VXDComboButton::Triangle (int width, int height)
{
    // The cast drops the fraction so the top edge sits on a whole pixel: height 19 gives 6.5,
    // hence 6, with the tip at 12.
    const float y = (float) (int) ((float) height * 0.5f - 3.0f);
    juce::Path triangle;
    triangle.addTriangle ((float) width - 10.0f, y, (float) width - 6.0f, y + 6.0f, (float) width - 2.0f, y);
    return triangle;
}

void VXDComboButton::paintButton (juce::Graphics& g, bool, bool)
{
    const VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance();
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    g.setColour (lookAndFeel != nullptr ? lookAndFeel->GetHighlightColour() : juce::Colour (122, 172, 222));
    g.fillPath (Triangle (getWidth(), getHeight()));
    g.setColour (juce::Colours::black);
    g.setFont ((lookAndFeel != nullptr ? lookAndFeel->GetMainFont() : juce::Font()).withHeight (7.0f));
    // The text ends 10 before the right edge, where the triangle begins.
    g.drawFittedText (getButtonText(), 0, 0, getWidth() - 10, getHeight(), juce::Justification::centred, 1, 0.7f);
}

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_STUDIO
{
/** The tooltips of the configuration programs: the text in a plain font of
    height 12, centred, wrapped to at most 400 pixels; the tip is the layout's
    width + 14 by its height + 10. */
class TooltipLayout
{
public:
    static constexpr float fontHeight = 12.0f;
    static constexpr float maxWidth = 400.0f;
    static constexpr int extraWidth = 14;
    static constexpr int extraHeight = 10;

    /** `font` gives the typeface; its height is replaced. */
    static juce::TextLayout Make (const juce::Font& font, const juce::String& text, juce::Colour colour);
    static juce::Point<int> GetSize (const juce::Font& font, const juce::String& text);

    TooltipLayout() = delete;
};

} // namespace NORVELL_STUDIO

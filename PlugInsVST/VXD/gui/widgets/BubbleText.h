#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The text of a value or string bubble, laid out once per change: a font
    of height 12, wrapped at 256 pixels, lines left-aligned; the content is
    the layout plus 26 by 16 pixels, the text centred in it. */
class BubbleText
{
public:
    static constexpr float fontHeight = 12.0f;
    static constexpr float wrapWidth = 256.0f;
    static constexpr int extraWidth = 26;
    static constexpr int extraHeight = 16;

    /** Lays the text out in `colour`. */
    void SetText (const juce::String& text, juce::Colour colour);
    const juce::String& GetText() const noexcept { return text; }

    juce::Point<int> GetContentSize() const noexcept;
    void Draw (juce::Graphics& g, int width, int height) const;

private:
    juce::String text;
    juce::TextLayout layout;
};

} // namespace NORVELL_VEXEL

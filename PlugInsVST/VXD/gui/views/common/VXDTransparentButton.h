#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A button that is only its text: no background, the text in the main
    font at 16 in the highlight colour while the mouse is over it, at half
    its alpha otherwise; fires on mouse down. The text is fitted into the
    button on one line: a button lower than the font takes the font down to
    its height, a text too wide is squeezed, then shortened. It is laid out
    when it or the size changes, not at every paint. */
class VXDTransparentButton : public juce::TextButton
{
public:
    static constexpr float fontHeight = 16.0f;
    static constexpr float minimumHorizontalScale = 0.7f;

    explicit VXDTransparentButton (const juce::String& text);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override { laidOut = false; }
    /** Where the text is drawn, in the button's coordinates. */
    juce::Rectangle<float> GetTextBounds();

private:
    void LayOut();

    juce::GlyphArrangement glyphs;
    juce::String laidOutText;
    bool laidOut = false;
};

} // namespace NORVELL_VEXEL

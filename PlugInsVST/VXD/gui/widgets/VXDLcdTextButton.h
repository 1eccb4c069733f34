#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The plain text button of the module editors: its text centred, in a font
    of height 10 when `smallFont` is set, else of the look and feel's default
    text height, in the look and feel's text button colours for its state. */
class VXDLcdTextButton : public juce::Button
{
public:
    static constexpr float smallFontHeight = 10.0f;

    VXDLcdTextButton (const juce::String& name, int smallFont);

    float GetFontHeight() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override { LayOutText(); }

private:
    /** The text laid out for the button's size and font, so painting makes nothing unless they changed. */
    void LayOutText();

    int smallFont;
    juce::GlyphArrangement text;
    juce::String laidOutText;
    float laidOutHeight = 0.0f;
};

} // namespace NORVELL_VEXEL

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

private:
    int smallFont;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A strip's number or name label: centred light-blue text in the main
    font; its presses belong to the strip around it (which selects its drum). */
class VXDDoubleClickableLabel : public juce::Label
{
public:
    static constexpr float fontHeight = 11.0f;
    static juce::Colour NormalColour() noexcept { return { 122, 172, 222 }; }
    static juce::Colour SelectedColour() noexcept { return { 255, 153, 0 }; }

    VXDDoubleClickableLabel (NJGuiInterface* gui, int strip, const juce::String& text);

    int GetStrip() const noexcept { return strip; }

private:
    int strip;
};

} // namespace NORVELL_VEXEL

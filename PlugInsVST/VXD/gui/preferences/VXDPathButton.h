#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The library folder row's button: a small orange arrow and the folder's
    path, brighter while the mouse is over it. */
class VXDPathButton : public juce::Button
{
public:
    static constexpr juce::uint32 orange = 0xffff9900;

    VXDPathButton();

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void buttonStateChanged() override;

private:
    juce::Path arrow;
};

} // namespace NORVELL_VEXEL

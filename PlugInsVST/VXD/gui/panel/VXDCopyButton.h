#pragma once

#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The small controller's copy key: switches the assign mode 3781 between
    copy (2) and off; lit in copy mode. A press held for two seconds is not
    a click. */
class VXDCopyButton : public NJSwitchButton, private juce::Timer
{
public:
    static constexpr int holdMs = 2000;
    static constexpr float copyMode = 2.0f;

    explicit VXDCopyButton (NJGuiInterface* gui);
    ~VXDCopyButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    bool IsHoldTimerRunning() const noexcept { return isTimerRunning(); }
    /** The hold timer's end (tests call it in place of waiting). */
    void HoldElapsed() { timerCallback(); }

private:
    void timerCallback() override { stopTimer(); }
};

} // namespace NORVELL_VEXEL

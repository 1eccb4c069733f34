#pragma once

#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The controller's erase key, bound to 3781 (0 off, 1 erase, 2 copy): a
    click switches erase mode on (copy mode from select mode) or off; a press
    held for two seconds is not a click. Lit in both modes. */
class VXDEraseButton : public NJSwitchButton, protected juce::Timer
{
public:
    static constexpr int holdMs = 2000;

    VXDEraseButton (NJGuiInterface* gui, int parameterId);
    ~VXDEraseButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void timerCallback() override { stopTimer(); }
    bool IsHoldTimerRunning() const noexcept { return isTimerRunning(); }
};

/** The small controller's erase key: toggles erase mode alone (copy mode has
    its own key there), and is lit in erase mode only. */
class VXDVexelMiniEraseButton : public VXDEraseButton
{
public:
    VXDVexelMiniEraseButton (NJGuiInterface* gui, int parameterId);

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
};

/** The erase key of the editor's controller model (null for another model). */
std::unique_ptr<VXDEraseButton> CreateEraseButton (NJGuiInterface* gui, int parameterId);

} // namespace NORVELL_VEXEL

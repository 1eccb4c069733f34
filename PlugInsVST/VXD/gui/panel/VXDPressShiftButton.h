#pragma once

#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A page key of the sequencer section: 1 in its parameter (3803 back,
    3804 forward) while held, 0 once let go, as the controller's key. Its
    light is the engine's. The right button offers "Follow current step". */
class VXDPressShiftButton : public NJSwitchButton
{
public:
    static constexpr int followItem = 1;

    VXDPressShiftButton (NJGuiInterface* gui, int keyParameterId, const SwitchButtonPictures& pictures);

    int GetKeyParameterId() const noexcept { return keyParameterId; }
    /** What the right button's menu's choice writes (the menu's callback, and tests). */
    void FollowChosen (int item);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void Write (float value);

    const int keyParameterId;
};

} // namespace NORVELL_VEXEL

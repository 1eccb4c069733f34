#pragma once

#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A transport key without a parameter of its own: a click toggles it and
    its section decides what that does; a Ctrl-click instead opens the MIDI
    note learn bubble of the key's learnable command, and never clicks. */
class VXDTransportKeyButton : public NJSwitchButton
{
public:
    VXDTransportKeyButton (NJGuiInterface* gui, int learnParameterId, const SwitchButtonPictures& pictures);

    int GetLearnParameterId() const noexcept { return learnParameterId; }

    void mouseUp (const juce::MouseEvent& event) override;

private:
    int learnParameterId;
};

} // namespace NORVELL_VEXEL

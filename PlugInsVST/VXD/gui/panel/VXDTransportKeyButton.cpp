#include "VXDTransportKeyButton.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDTransportKeyButton::VXDTransportKeyButton (NJGuiInterface* gui, int learnId, const SwitchButtonPictures& pictures)
    : NJSwitchButton (gui, noParameter, pictures), learnParameterId (learnId)
{
}

void VXDTransportKeyButton::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isCtrlDown())
        return NJSwitchButton::mouseUp (event);
    // Let the press go without a click, so learning never starts or stops the transport.
    setState (isMouseOver() ? buttonOver : buttonNormal);
    if (GetGui() != nullptr)
        GetGui()->ShowMidiNoteLearnBubble (learnParameterId, this);
}

} // namespace NORVELL_VEXEL

/*
 * Adds a quantise menu and an inert Shift-press to the record switch. mouseDown decides who owns
 * the press and notes it in pressTaken, and mouseUp uses that note to keep the release from the
 * base class.
 */
#include "VXDRecordButton.h"

#include "TransportRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDRecordButton::VXDRecordButton (NJGuiInterface* gui, const SwitchButtonPictures& pictures)
    : VXDSwitchButton (gui, ParameterIds::record, pictures)
{
}

void VXDRecordButton::QuantiseMenuChosen (int item)
{
    NJGuiInterface* gui = GetGui();
    if (gui == nullptr)
        return;
    // An item that calls for no change yields an empty result, and the parameter is left alone.
    if (const auto write = TransportRules::RecordMenuWrite (item, gui->GetParameter (ParameterIds::quantiseRecord)))
        gui->SetParameter (NJGuiInterface::set, ParameterIds::quantiseRecord, *write, true, 0, 0);
}

void VXDRecordButton::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    pressTaken = event.mods.isRightButtonDown() || event.mods.isShiftDown();
    // Tested before Shift, so a right press with Shift held still opens the menu.
    if (event.mods.isRightButtonDown())
    {
        if (GetGui() != nullptr)
            QuantiseMenuChosen (TransportRules::RecordMenu (GetGui()->GetParameter (ParameterIds::quantiseRecord)).Show (this));
        return;
    }
    if (event.mods.isShiftDown())
        return;
    VXDSwitchButton::mouseDown (event);
}

void VXDRecordButton::mouseUp (const juce::MouseEvent& event)
{
    if (pressTaken)
    {
        pressTaken = false;
        // The base class never saw this press, so the button's look is set here from where the
        // mouse is now.
        setState (isMouseOver() ? buttonOver : buttonNormal);
        return;
    }
    VXDSwitchButton::mouseUp (event);
}

} // namespace NORVELL_VEXEL

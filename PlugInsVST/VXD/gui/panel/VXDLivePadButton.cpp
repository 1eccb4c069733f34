/*
 * Passes a mode key's presses to the section and, while the key is held, the pointer to the pad.
 * The section's held key must be set before a drag can pick a type, and is cleared only after the
 * last point is handed over. A right press opens the latch menu and skips all of that.
 */
#include "VXDLivePadButton.h"

#include "LivePadRules.h"
#include "VXDLivePadArea.h"
#include "VXDLivePadSection.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/MenuItems.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDLivePadButton::VXDLivePadButton (NJGuiInterface* gui, int keyMode, VXDLivePadSection& owner, const SwitchButtonPictures& pictures)
    : VXDSwitchButton (gui, noParameter, pictures), mode (keyMode), section (owner)
{
    latched = gui != nullptr && gui->GetParameter (LivePadRules::LatchId (mode)) > 0.0f;
}

void VXDLivePadButton::LatchMenuChosen (int item)
{
    if (item == 1)
        section.SetModeLatch (latched ? 0.0f : 1.0f, mode);
}

bool VXDLivePadButton::HandToPad (const juce::MouseEvent& event)
{
    VXDLivePadArea& pad = section.GetPad();
    // The drag's events arrive in the key's coordinates, so they are converted before the bounds
    // test.
    const juce::MouseEvent onPad = event.getEventRelativeTo (&pad);
    if (! pad.getLocalBounds().contains (onPad.getPosition()))
        return false;
    pad.TrackPointer (onPad);
    return true;
}

void VXDLivePadButton::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    menuPress = event.mods.isRightButtonDown();
    if (menuPress)
    {
        MenuItems menu;
        menu.Add (1, latched ? "Touch" : "Latch");
        LatchMenuChosen (menu.Show (this));
        return;
    }
    VXDSwitchButton::mouseDown (event);
    section.HoldModeKey (mode);
}

void VXDLivePadButton::mouseDrag (const juce::MouseEvent& event)
{
    if (menuPress)
        return;
    if (section.GetHeldModeKey() != -1 && mode == section.GetCurrentKind())
        section.SetPadHeldFromKey (HandToPad (event));
    VXDSwitchButton::mouseDrag (event);
}

void VXDLivePadButton::mouseUp (const juce::MouseEvent& event)
{
    if (menuPress)
    {
        menuPress = false;
        // The base class never sees this release, so no click follows and the button's state is
        // reset by hand.
        setState (isMouseOver() ? buttonOver : buttonNormal);
        return;
    }
    // This must precede ReleaseModeKey: ApplyPadPosition picks a type only while the key counts as
    // held.
    if (section.GetHeldModeKey() != -1 && mode == section.GetCurrentKind())
        HandToPad (event);
    section.SetPadHeldFromKey (false);
    section.ReleaseModeKey();
    // The release's click selects the mode.
    VXDSwitchButton::mouseUp (event);
}

} // namespace NORVELL_VEXEL

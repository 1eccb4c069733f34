/*
 * Adds a motion parameter subscription and a right-click menu to the plain knob, keeping
 * right-button presses, drags and releases from turning it.
 */
#include "VXDKnob.h"

#include "MotionMenu.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDKnob::VXDKnob (NJGuiInterface* gui, int parameterId) : NJKnob (gui, parameterId) {}

void VXDKnob::SetMotionParameterId (int id)
{
    // Dropped first, so a negative id leaves the knob with no motion registration.
    motionRegistration.Reset();
    motionParameterId = id;
    if (id >= 0)
        motionRegistration = NJListenerRegistration::Parameter (GetGui(), id, this);
}

void VXDKnob::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        if (motionParameterId != noParameter && GetGui() != nullptr)
            MotionMenu::Run (*GetGui(), GetParameterId(), *this);
        return;
    }
    NJKnob::mouseDown (event);
}

void VXDKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        NJKnob::mouseDrag (event);
}

void VXDKnob::mouseUp (const juce::MouseEvent& event)
{
    // The toolkit's release event still names the button let go, so a right-click's release is
    // held back like its press.
    if (! event.mods.isRightButtonDown())
        NJKnob::mouseUp (event);
}

} // namespace NORVELL_VEXEL

/*
 * Puts a shaping law between the knob's position and the value of its parameter. Values coming in
 * pass through FromNormalised to become a position, and WrittenValue takes the position back
 * through ToNormalised before it is written. A second, motion parameter can move the knob as well,
 * and its presence lets a right click open the motion menu.
 */
#include "VXDBKnob.h"

#include "MotionMenu.h"

#include "VXD/gui/shell/NJGuiInterface.h"

#include <cmath>

namespace NORVELL_VEXEL
{
VXDBKnob::VXDBKnob (NJGuiInterface* gui, int parameterId, const juce::Image& strip, int frames, int motionId, bool flag)
    : NJBKnob (gui, parameterId, strip, frames), dragFlag (flag)
{
    SetMotionParameterId (motionId);
    if (parameterId >= 0 && gui != nullptr)
        SetNormalisedValue (gui->GetParameter (parameterId));
    // The strip's width serves for both sides: a strip 40 wide gives a 40 by 40 knob, however tall
    // it is.
    setSize (strip.getWidth(), strip.getWidth());
}

void VXDBKnob::SetMotionParameterId (int id)
{
    // Released first, so that a negative id leaves no motion parameter registered.
    motionRegistration.Reset();
    motionParameterId = id;
    if (id >= 0)
        motionRegistration = NJListenerRegistration::Parameter (GetGui(), id, this);
}

void VXDBKnob::SetShape (double shape)
{
    law.SetShape (shape);
    // Under the new shape the old position stands for another value, so the parameter is read
    // again and the knob moved to match.
    if (GetParameterId() >= 0 && GetGui() != nullptr)
        SetNormalisedValue (GetGui()->GetParameter (GetParameterId()));
}

void VXDBKnob::SetNormalisedValue (float p, juce::NotificationType notification)
{
    // A NaN or infinite value leaves the knob where it is.
    if (std::isfinite (p))
        setValue (FromNormalised (p), notification);
}

float VXDBKnob::WrittenValue() const
{
    // The position as the host would see it (a float), then through the shape.
    return (float) ToNormalised ((double) NJKnob::WrittenValue());
}

// Keeps a right press, which the base class never saw begin, from reaching its drag and release
// handling.
bool VXDBKnob::IgnoresMouse (const juce::MouseEvent& event) const
{
    return ! isEnabled() || event.mods.isRightButtonDown();
}

void VXDBKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    if (event.mods.isRightButtonDown())
    {
        if (motionParameterId != noParameter && GetGui() != nullptr)
            MotionMenu::Run (*GetGui(), GetParameterId(), *this);
        return;
    }
    NJBKnob::mouseDown (event);
}

void VXDBKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! IgnoresMouse (event))
        NJBKnob::mouseDrag (event);
}

void VXDBKnob::mouseUp (const juce::MouseEvent& event)
{
    if (! IgnoresMouse (event))
        NJBKnob::mouseUp (event);
}

void VXDBKnob::sliderValueChanged (juce::Slider*) { Write (NJGuiInterface::set, WrittenValue()); }
// With dragFlag set, the start of a drag passes 1, 0 as the last two arguments and the end passes
// 0, 1; without it both pass zeros.
void VXDBKnob::sliderDragStarted (juce::Slider*) { Write (NJGuiInterface::set, WrittenValue(), dragFlag ? 1 : 0, 0); }
void VXDBKnob::sliderDragEnded (juce::Slider*) { Write (NJGuiInterface::set, WrittenValue(), 0, dragFlag ? 1 : 0); }

void VXDBKnob::parameterChanged (int id, float value)
{
    if (HandleCaptionParameter (id, value))
        return;
    // The motion parameter shows what the lane plays, also under the user's
    // hand; the knob's own echoes wait for the release like any knob's.
    if (id == GetParameterId() && id != motionParameterId && IsMouseHeld())
        return;
    // Reached by the motion parameter at any time, and by the knob's own while the mouse is not
    // held.
    ShowValue (value);
}

} // namespace NORVELL_VEXEL

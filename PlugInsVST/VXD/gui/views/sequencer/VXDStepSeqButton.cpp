/*
 * Keeps a step's look as flags that repaint only when they change, and forwards mouse gestures to
 * the parent row in the row's coordinates.
 */
#include "VXDStepSeqButton.h"

namespace NORVELL_VEXEL
{
VXDStepSeqButton::VXDStepSeqButton (NJGuiInterface* g, int i) : gui (g), index (i)
{
    setName (juce::String (i + 1));
}

void VXDStepSeqButton::Set (bool& flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    repaint();
}

void VXDStepSeqButton::ToRow (const juce::MouseEvent& event, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    if (! isEnabled())
        return;
    // The pointer names a virtual method, so the call reaches the row's own override.
    if (juce::Component* row = getParentComponent())
        (row->*handler) (event.getEventRelativeTo (row));
}

void VXDStepSeqButton::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    Set (pressed, true);
    ToRow (event, &juce::Component::mouseDown);
}

void VXDStepSeqButton::mouseDrag (const juce::MouseEvent& event) { ToRow (event, &juce::Component::mouseDrag); }

void VXDStepSeqButton::mouseUp (const juce::MouseEvent& event)
{
    // Done even when disabled, so a button that is disabled while held does not stay pressed.
    Set (pressed, false);
    ToRow (event, &juce::Component::mouseUp);
}

void VXDStepSeqButton::mouseEnter (const juce::MouseEvent&) { Set (hovered, true); }

void VXDStepSeqButton::mouseExit (const juce::MouseEvent&)
{
    Set (hovered, false);
    Set (pressed, false);
}

} // namespace NORVELL_VEXEL

/*
 * Undoes and redoes a single parameter change by setting the old or the new value through the
 * event manager, with the same flags both ways, and then showing a status text.
 */
#include "VXDSimpleAction.h"

#include "VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
VXDSimpleAction::VXDSimpleAction (int parameterId, float value, float previous, VXDUIEventManager& manager)
    : VXDUndoableAction (manager), id (parameterId), newValue (value), oldValue (previous)
{
}

juce::String VXDSimpleAction::GetName() const
{
    return eventManager.GetParameterName (id);
}

bool VXDSimpleAction::perform()
{
    if (! undone)
        return true;
    eventManager.SetParameter (id, newValue, true, true, false, false, true, false, false);
    ShowStatus ("Redo Change\n" + GetName(), false);
    return true;
}

bool VXDSimpleAction::undo()
{
    // Stays true from here on, so each later perform counts as a redo and sets newValue.
    undone = true;
    eventManager.SetParameter (id, oldValue, true, true, false, false, true, false, false);
    ShowStatus ("Undo Change\n" + GetName(), false);
    return true;
}

void VXDSimpleAction::ShowStatus (const juce::String& text, bool stepEdit)
{
    eventManager.ShowStatus (text, true, stepEdit, 0, 0);
}

} // namespace NORVELL_VEXEL

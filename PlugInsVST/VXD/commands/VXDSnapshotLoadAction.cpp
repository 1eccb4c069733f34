/*
 * Switches between two snapshots of the same tracks, taken before and after a load. Both
 * directions are refused while a load is busy; otherwise Apply restores the records first and then
 * requests the reload.
 */
#include "VXDSnapshotLoadAction.h"

#include "VXDUIEventManager.h"
#include "VXDUndoHistory.h"

namespace NORVELL_VEXEL
{
VXDSnapshotLoadAction::VXDSnapshotLoadAction (VXDUIEventManager& manager, std::vector<int> trackList, bool isKit,
                                              const juce::String& actionName)
    : VXDUndoableAction (manager), tracks (std::move (trackList)), kit (isKit), name (actionName)
{
    // Taken during construction, so the action must be created before the load changes anything.
    before.Take (eventManager, tracks, kit, "old_xml");
}

bool VXDSnapshotLoadAction::Apply (const VXDKitSnapshot& state, bool isUndo)
{
    state.Restore (eventManager);
    // A kit asks for -1; tracks {3, 7} ask for 3 and 7, and {3} alone for 3 and -1.
    if (kit)
        eventManager.RequestUndoRedoReload (-1);
    else
        eventManager.RequestUndoRedoReload (tracks.empty() ? -1 : tracks[0], tracks.size() > 1 ? tracks[1] : -1);
    ShowStatus ((isUndo ? "Undo " : "Redo ") + name, true);
    return true;
}

bool VXDSnapshotLoadAction::undo()
{
    // What is written back must reach the kernel: never half of it while another load runs.
    if (eventManager.IsLoadBusy())
    {
        eventManager.ShowStatus (VXDUndoHistory::undoRefusedText, true, false, 0, 0);
        return false;
    }
    undone = true;
    // Must come before Apply, which overwrites the current state. Taking it anew at each undo lets
    // redo bring back edits made since the load.
    after.Take (eventManager, tracks, kit, "new_xml");
    return Apply (before, true);
}

bool VXDSnapshotLoadAction::perform()
{
    if (! undone)
        return true;
    if (eventManager.IsLoadBusy())
    {
        eventManager.ShowStatus (VXDUndoHistory::redoRefusedText, true, false, 0, 0);
        return false;
    }
    return Apply (after, false);
}

} // namespace NORVELL_VEXEL

/*
 * Groups actions into juce::UndoManager transactions, which Undo and Redo then step through one at
 * a time.
 */
#include "VXDUndoHistory.h"

#include "VXDUndoableAction.h"

namespace NORVELL_VEXEL
{
bool VXDUndoHistory::Perform (std::unique_ptr<VXDUndoableAction> action, bool recordingPass)
{
    if (action == nullptr)
        return false;
    if (! recordingPass || action->OpensTransactionWhileRecording())
        undoManager.beginNewTransaction (action->GetName());
    // release() hands ownership to the UndoManager, which deletes the action itself if performing
    // it fails.
    return undoManager.perform (action.release());
}

bool VXDUndoHistory::Undo()
{
    return undoManager.undo();
}

bool VXDUndoHistory::Redo()
{
    return undoManager.redo();
}

void VXDUndoHistory::Clear()
{
    undoManager.clearUndoHistory();
}

} // namespace NORVELL_VEXEL

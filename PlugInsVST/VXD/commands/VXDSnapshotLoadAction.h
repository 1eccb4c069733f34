#pragma once

#include "VXDKitSnapshot.h"
#include "VXDUndoableAction.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** A load of a kit or of instruments: the state before is kept from the
    start, the state after from each undo on. The first perform does nothing
    (the load has happened); an undo or redo writes its state back and has the
    kernel take it. While another load or a send runs, an undo or redo is
    refused (false, nothing written back) and the controller says so. */
class VXDSnapshotLoadAction : public VXDUndoableAction
{
public:
    /** Tracks 0 to 15; all sixteen with the global records for a kit. */
    VXDSnapshotLoadAction (VXDUIEventManager& eventManager, std::vector<int> tracks, bool kit, const juce::String& name);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override { return name; }
    int getSizeInUnits() override { return 10; }

private:
    bool Apply (const VXDKitSnapshot& state, bool isUndo);

    std::vector<int> tracks;
    bool kit;
    juce::String name;
    VXDKitSnapshot before, after;
    bool undone = false;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "PatternItemTransfer.h"

#include "VXD/commands/VXDCompressedImage.h"
#include "VXD/commands/VXDUndoableAction.h"

namespace NORVELL_VEXEL
{
/** A copy, move or swap of pattern store items made undoable: the spans it
    wrote are kept, compressed, as they were before and after. The edit has
    happened when the action is handed over, so the first perform does
    nothing; undo and redo write each span back in one copy, and the kernel
    takes the lanes again. */
class PatternTransferAction : public VXDUndoableAction
{
public:
    /** Writes the plan's new bytes into `image` now. */
    PatternTransferAction (VXDUIEventManager& eventManager, uint8_t* image, PatternItemTransfer::Plan plan, const juce::String& name);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override { return name; }
    void SetName (const juce::String& newName) override { name = newName; }
    int getSizeInUnits() override;

private:
    void Restore (const VXDCompressedImage& image, const char* verb);

    uint8_t* image;
    std::vector<PatternItemTransfer::Region> spans;
    size_t byteCount = 0;
    VXDCompressedImage before, after;
    juce::String name;
    bool undone = false;
};

} // namespace NORVELL_VEXEL

/*
 * Applies a prepared plan to the image on construction, then writes the stored bytes from before
 * or after it on undo and redo. Both states share the same spans and the same unpacked size, which
 * Restore needs to unpack either one. Each write is followed by a lane command, so that the change
 * is announced only once the bytes are in place.
 */
#include "PatternTransferAction.h"

#include "VXD/commands/VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int allTracks = 16;
constexpr int allLanes = 39;
} // namespace

PatternTransferAction::PatternTransferAction (VXDUIEventManager& manager, uint8_t* target, PatternItemTransfer::Plan plan,
                                              const juce::String& actionName)
    : VXDUndoableAction (manager), image (target), spans (std::move (plan.spans)), byteCount (plan.before.size()), name (actionName)
{
    PatternItemTransfer::Write (image, spans, plan.after);
    manager.SendLaneCommand (allTracks, allLanes);
    before.WriteBytes (plan.before.data(), plan.before.size());
    after.WriteBytes (plan.after.data(), plan.after.size());
}

// At least 1, plus the whole mebibytes of both compressed states: 3.5 MiB together count as 4.
int PatternTransferAction::getSizeInUnits()
{
    return 1 + (int) ((before.GetCompressedSize() + after.GetCompressedSize()) >> 20);
}

// The image is written only when unpacking succeeded; otherwise it keeps its bytes and no status
// is shown.
void PatternTransferAction::Restore (const VXDCompressedImage& compressed, const char* verb)
{
    std::vector<uint8_t> bytes (byteCount);
    if (! compressed.ReadBytes (bytes.data(), bytes.size()))
        return;
    PatternItemTransfer::Write (image, spans, bytes);
    eventManager.SendLaneCommand (allTracks, allLanes);
    ShowStatus (juce::String (verb) + "\n" + name, true);
}

bool PatternTransferAction::undo()
{
    undone = true;
    Restore (before, "Undo");
    return true;
}

bool PatternTransferAction::perform()
{
    // Set by the first undo, so a perform before that does not write the plan again.
    if (undone)
        Restore (after, "Redo");
    return true;
}

} // namespace NORVELL_VEXEL

/*
 * Undoes and redoes an edit of a whole memory block by copying compressed images of it over the
 * live block. The constructor keeps the before-image; undo captures the after-image from the
 * target and then puts the before-image back, and perform restores that capture. The target is a
 * raw pointer the action does not own, so the block has to outlive it.
 */
#include "VXDMemoryBlockAction.h"

#include "VXDUIEventManager.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int allTracks = 16;
constexpr int allLanes = 39;
} // namespace

VXDMemoryBlockAction::VXDMemoryBlockAction (VXDUIEventManager& manager, const void* source, size_t sourceSize, void* targetBlock,
                                            size_t blockSize, const juce::String& actionName, bool laneRefresh)
    : VXDUndoableAction (manager), target (targetBlock), targetSize (blockSize),
      beforeSize (source != nullptr ? std::min (sourceSize, blockSize) : 0), name (actionName), sendLaneRefresh (laneRefresh)
{
    // Only as much as the target takes can ever go back into it.
    if (source != nullptr)
        beforeImage.WriteBytes (source, beforeSize);
}

// The shift counts whole steps of 2^20: a combined size of 3,500,000 gives 3, so 13 units.
int VXDMemoryBlockAction::getSizeInUnits()
{
    // A whole memory image weighs more in the history than one value.
    return 10 + (int) ((beforeImage.GetCompressedSize() + afterImage.GetCompressedSize()) >> 20);
}

void VXDMemoryBlockAction::Restore (const VXDCompressedImage& image, size_t size, const char* verb)
{
    if (target != nullptr)
        image.ReadBytes (target, size);
    if (sendLaneRefresh)
        eventManager.SendLaneCommand (allTracks, allLanes);
    ShowStatus (juce::String (verb) + "\n" + name, true);
}

bool VXDMemoryBlockAction::undo()
{
    undone = true;
    // The capture must come before Restore overwrites the target, or a redo would bring back the
    // before-state.
    if (target != nullptr)
        afterImage.WriteBytes (target, targetSize);
    Restore (beforeImage, beforeSize, "Undo");
    return true;
}

bool VXDMemoryBlockAction::perform()
{
    if (! undone)
        return true;
    Restore (afterImage, targetSize, "Redo");
    return true;
}

} // namespace NORVELL_VEXEL

#pragma once

#include "VXDCompressedImage.h"
#include "VXDUndoableAction.h"

#include <cstddef>

namespace NORVELL_VEXEL
{
/** An edit of a whole memory block (in practice the pattern store): the
    block as it was before is kept compressed from the start, the block as it
    is after only from the first undo on, taken afresh at every undo. The
    first perform does nothing, since the edit has happened when the action
    is handed over; later performs (redos) put the after-state back. */
class VXDMemoryBlockAction : public VXDUndoableAction
{
public:
    VXDMemoryBlockAction (VXDUIEventManager& eventManager, const void* source, size_t sourceSize, void* target, size_t targetSize,
                          const juce::String& name, bool sendLaneRefresh);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override { return name; }
    void SetName (const juce::String& newName) override { name = newName; }
    int getSizeInUnits() override;

private:
    void Restore (const VXDCompressedImage& image, size_t size, const char* verb);

    bool undone = false;
    VXDCompressedImage afterImage;
    VXDCompressedImage beforeImage;
    void* target;
    size_t targetSize;
    size_t beforeSize;
    juce::String name;
    bool sendLaneRefresh;
};

} // namespace NORVELL_VEXEL

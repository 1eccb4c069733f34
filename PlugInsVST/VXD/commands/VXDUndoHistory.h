#pragma once

#include <memory>

namespace juce
{
class UndoManager;
}

namespace NORVELL_VEXEL
{
class VXDUndoableAction;

/** How the processor's undo history takes actions: each in a transaction of
    its own named after it, except while a recording pass runs (recording on,
    transport playing), when actions join the pass's transaction so that the
    pass undoes as a whole; the recording's own snapshot opens one. Every
    action handed over is performed: nothing is dropped for being made
    during a recording. Message thread. */
class VXDUndoHistory
{
public:
    /** What the controller shows when an undo or redo has to wait for a load. */
    static constexpr const char* undoRefusedText = "Undo refused\nLoad running";
    static constexpr const char* redoRefusedText = "Redo refused\nLoad running";

    explicit VXDUndoHistory (juce::UndoManager& manager) noexcept : undoManager (manager) {}

    /** False when the action did nothing (it is deleted, no history entry). */
    bool Perform (std::unique_ptr<VXDUndoableAction> action, bool recordingPass);
    /** False when there was nothing to undo or redo. */
    bool Undo();
    bool Redo();
    void Clear();

    juce::UndoManager& GetUndoManager() noexcept { return undoManager; }

private:
    juce::UndoManager& undoManager;
};

} // namespace NORVELL_VEXEL

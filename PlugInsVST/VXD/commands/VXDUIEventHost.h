#pragma once

#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellMidiManager;
class VXDUndoableAction;

/** What the GUI event manager and the kernel event dispatcher ask of the
    processor that owns them: the editor's state, the MIDI manager, the
    host's parameter notice and the undo history. The processor implements
    it; all on the message thread. */
class VXDUIEventHost
{
public:
    virtual ~VXDUIEventHost() = default;

    virtual bool IsEditorOpen() const noexcept = 0;
    virtual NorvellMidiManager& GetMidiManager() noexcept = 0;
    /** Host ids (0 to 768) reach the host's control; other ids do nothing. */
    virtual void NotifyHostParameterChanged (int id, float value) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void ClearUndoHistory() = 0;
    /** Performs the action into the undo history, which owns it from then on;
        false when it was not performed (it is deleted). */
    virtual bool PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action) = 0;
    /** The pattern store as the kernel last copied it for a recording pass,
        once the copy has finished; null while it runs or when there is none. */
    virtual const uint8_t* GetPatternInfoSnapshot() const noexcept { return nullptr; }
    /** Whether a change of the parameter goes into the undo history. */
    virtual bool IsUndoableParameterId (int) const noexcept { return false; }

    // The host's parameter-change gestures (ids 0 to 768): the host sees a
    // control touched from the begin to the end.
    virtual void BeginParameterGesture (int) {}
    virtual void EndParameterGesture (int) {}
    /** Whether a change of the id is announced and not yet settled (the
        controller's performance effects keep one per id). */
    virtual bool IsGesturePending (int) const noexcept { return false; }
    virtual void ClearPendingGesture (int) noexcept {}
    /** Stored writes the audio thread made that have not reached the records
        yet are applied now, so a write made here comes after them. */
    virtual void ApplyPendingParameterWrites() {}
    /** The id is written here after any of its audio-thread writes that still
        wait (they could not be applied now): those are passed over. */
    virtual void SupersedePendingWrite (int) {}
};

} // namespace NORVELL_VEXEL

#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelBase;
struct KernelMessage;

/** The life cycle of the kernel's track slots: a hold (command 33) fades a
    track's program and counts down to its unload once its voices are silent,
    a release (35) builds the new program and takes its send buffers, and each
    block's step moves every slot on and stages the ready and playable reports.
    Audio thread only. */
class KernelTrackLifecycle
{
public:
    explicit KernelTrackLifecycle (KernelBase& owner) noexcept : kernel (owner) {}

    void ExecuteTrackHold (uint32_t word) noexcept;
    void ExecuteTrackRelease (uint32_t word) noexcept;
    /** Events 74 (requested) and 77: the slot's voices stop and its program unloads. */
    void ExecuteUnload (uint32_t word, bool requested) noexcept;
    /** One step of the track state machine; the staged report (90 or 93) or null. */
    KernelMessage* AdvanceTrackStates() noexcept;
    /** Takes or gives back the track's send buffer pairs for its routing bits (bit 0 send 1, bit 1 send 2). */
    void UpdateSendBuffers (int trackSlot, int routingBits) noexcept;

private:
    /** Builds the slot's program and takes its send buffers (the release of one track). */
    void PerformRelease (int trackSlot) noexcept;
    /** Stops every voice that plays the slot's program, as event 76 would. */
    void StopTrackVoices (int trackSlot) noexcept;
    void MarkHeldProgram (int trackSlot) noexcept;

    KernelBase& kernel;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "TrackProgramBuilder.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
struct KernelMessage;

/** Replaces one track's program the way the kernel expects it: the track is
    held (opcode 33), the kernel fades it out, stops its voices and unloads the
    old program, and reports the track ready (event 90 in queue C); only then
    do the records and the connection list go out, followed by the release
    (opcode 35), with which the kernel builds the new program.

    The editing side hands every queue C message it receives to
    OnKernelMessage (on whichever thread reads queue C); nothing here blocks. */
class TrackProgramTransfer
{
public:
    enum class Stage { notStarted, waitingForReady, sent };

    TrackProgramTransfer (AudioKernelProxy& proxy, TrackProgramBuilder program, float sampleRate);

    /** Sends the hold; false when queue B refused it. */
    bool Begin();
    /** True when `message` was the ready report of this transfer's track; the
        program and the release have then been sent. */
    bool OnKernelMessage (const KernelMessage& message);
    /** The same for the mask of tracks a ready report names (bit t - 1 for track t),
        as the kernel event dispatcher hands it on. */
    bool OnTracksReady (uint32_t mask);

    Stage GetStage() const noexcept { return stage; }
    bool IsSent() const noexcept { return stage == Stage::sent; }
    const TrackProgramBuilder& GetProgram() const noexcept { return program; }

    /** True for a ready report (event 90) that names track 1 to 16. */
    static bool IsReadyReport (const KernelMessage& message, int track) noexcept;

private:
    AudioKernelProxy& proxy;
    TrackProgramBuilder program;
    float sampleRate;
    Stage stage = Stage::notStarted;
};

} // namespace NORVELL_VEXEL

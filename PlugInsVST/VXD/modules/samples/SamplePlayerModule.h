#pragma once

#include "SampleStreamReader.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
struct ProgramAreas;

/** The SamplePlayer's (kind 104) module state: port 0 left and port 1 right
    audio, then the streams its voice took at Init. */
struct SamplePlayerState : ModuleSlot
{
    static constexpr int portCount = 2;
    static constexpr int maxStreams = 8;

    PortBuffer* ports[portCount];
    /** 1 from Init until the end of the first block (the streams start from the
        beginning of their range), then 0. */
    int32_t restart;
    float note;
    float velocity;
    int32_t streamCount;
    int32_t streamIds[maxStreams];
    const ModuleInstance* samples[maxStreams];
    SampleStreamReader readers[maxStreams];
};

/** Plays the track's sample instrument from disk: at Init it picks samples
    from the sample-instrument records by the voice's note and velocity and
    takes one stream of the stream server for each (at most eight); every
    block it pulls frames from each stream, resamples them by the pitch and
    sums them into its two outputs. Playback starts at Init, not at a gate,
    and plays each sample once through its range. */
class SamplePlayerModule
{
public:
    static constexpr int gateInput = 0;
    static constexpr int pitchInput = 1;
    static constexpr int zoneCount = 64;
    static constexpr int maxSelectionMode = 5;

    /** Zone selection modes. */
    enum SelectionMode
    {
        randomMode = 0,
        cycleMode = 1,
        allMode = 2,
        velocityMode = 3,
        velocityModeToo = 4,
        matrixMode = 5
    };

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;
    static void Release (ModuleSlot& slot) noexcept;

    /** Both outputs := 32 zeros, then each held stream's 32 frames added. */
    static void MixStreams (SamplePlayerState& state, float modulation, float* left, float* right) noexcept;

    /** Gives back the first `count` streams that are held and marks them -1,
        so that a stream is never released twice (a second release could end
        another voice's stream on the same slot). */
    static void ReleaseStreamSlots (KernelGlobals* globals, int client, int count, int32_t* ids) noexcept;

    /** Walks the zones of zone group `group` for the note and velocity and
        takes a stream for each sample chosen, at most `capacity`; returns the
        number taken, their ids and their Sample records. */
    static int SelectSampleZones (KernelGlobals& globals, int client, int group, int note, int velocity,
                                  const ProgramAreas& areas, int capacity, int32_t* ids,
                                  const ModuleInstance** samples) noexcept;

    SamplePlayerModule() = delete;
};

} // namespace NORVELL_VEXEL

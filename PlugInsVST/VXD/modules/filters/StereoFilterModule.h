#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/ModuleKind.h"
#include "LadderChannel.h"
#include "StereoLadderLanes.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>

namespace NORVELL_VEXEL
{

/** The state of a StereoFilter instance: its two output ports (left, right),
    then the ladder of each channel and the values smoothed from block to block. */
struct StereoFilterState : ModuleSlot
{
    PortBuffer* ports[2] {};
    LadderChannel channels[2];
    /** The ladder coefficient of the previous block (the ramp's start). */
    float previousCoefficient = 0.0f;
    /** Cutoff (Hz) smoothed towards the parameter, and the follower that glides after it. */
    float smoothedCutoff = 0.0f;
    float cutoffFollower = 0.0f;
    float smoothedModulation = 0.0f;
    float resonance = 0.0f;
    /** Phase (radians) of the slow cutoff drift. */
    float driftPhase = 0.0f;
    /** 1 = filtered, 0 = bypassed; moves 0.05 of the way per sample. */
    float bypassFade = 1.0f;
    int32_t firstBlock = 1;
};

/** What one block of a stereo filter reads: the two channels' 32 samples, the
    cutoff modulation (192 semitones per unit), the resonance modulation and
    the output level. */
struct StereoFilterInputs
{
    const float* left = nullptr;
    const float* right = nullptr;
    float cutoffModulation = 0.0f;
    float resonanceModulation = 0.0f;
    float level = 1.0f;
};

/** The ladder work of one block of a stereo filter: a job per output that has
    a buffer, run side by side with any others unless the right channel reads
    the left's output, when the left runs first (`inTurn`). */
struct StereoFilterBlockJobs
{
    StereoLadderJob jobs[2];
    int count = 0;
    bool inTurn = false;
};

/** The stereo ladder filter (kind 74): a track program's filter (instance 40,
    voice path) and the engine's master filter (instance 1172, run by the
    kernel through ProcessBlock). Its input is halved and saturated by
    TanhSoftClip; "bypass" fades between the filtered and the halved dry signal
    while the ladder keeps running. */
class StereoFilterModule
{
public:
    static constexpr int kind = ModuleKinds::stereoFilter;
    /** Voice-path inputs. */
    enum Input { leftInput = 0, rightInput, cutoffInput, resonanceInput, levelInput, inputCount };
    /** Raised when the voice path finds neither output buffer. */
    static constexpr FatalErrorCodes noOutputs { -1, -1 };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance, takes cutoff and resonance from its values and,
        unless the keep-state flag is set, clears ladders, coefficient, cutoff
        modulation and drift; the bypass fade starts at 1 and the next block is
        a first block. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** The voice-path process: left and right audio from inputs 0 and 1 (silence
        when unconnected), cutoff, resonance and level summed from inputs 2 to 4
        (level 1 when input 4 is unconnected). Without any connection both
        outputs are cleared. */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                         PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    /** One block into each output port that has a buffer. The kernel's master
        filter calls it with no modulation and level 1. Null input pointers read
        as silence. */
    static void ProcessBlock (ModuleSlot& instance, const StereoFilterInputs& inputs) noexcept;

    /** Process and ProcessBlock in two steps, so that the ladders of several
        filters can run side by side: the block's values and the jobs of its
        channels (the filter's own state moves on at once, its ladders and
        outputs when the jobs run), then the jobs. */
    static void PrepareVoiceBlock (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection, PortBuffer* const* sources,
                                   const uint8_t* inputCounts, StereoFilterBlockJobs& work) noexcept;
    static void PrepareBlock (ModuleSlot& instance, const StereoFilterInputs& inputs, StereoFilterBlockJobs& work) noexcept;
    static void RunJobs (StereoFilterBlockJobs& work) noexcept;

    /** Cutoff (Hz) and resonance of the values: the stereo cutoff table over
        "frequency"; "resonance" scaled by the "type". */
    static float ComputeCutoff (const ModuleStateWords& values) noexcept;
    static float ComputeResonance (const ModuleStateWords& values) noexcept;

    StereoFilterModule() = delete;
};

} // namespace NORVELL_VEXEL

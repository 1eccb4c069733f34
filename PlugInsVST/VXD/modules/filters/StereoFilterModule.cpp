/*
 * Works out, once per block, what a two-channel ladder filter needs and hands the sample loop to
 * StereoLadderLanes as up to two jobs. Process serves the voice path: it picks the audio sources
 * and sums the modulations into a StereoFilterInputs, while ProcessBlock starts from one already
 * filled. Both go through PrepareBlock and then RunJobs. PrepareBlock moves cutoff, drift and the
 * ramp's start on at once; the ladders, the fade and the two-channel resonance are written back
 * through pointers when the jobs run. So Init comes first, and prepared jobs must run before the
 * same instance is prepared again.
 */
#include "StereoFilterModule.h"

#include "FilterCutoffLaws.h"
#include "LadderMath.h"
#include "LadderTapTable.h"
#include "StereoFilterWords.h"
#include "StereoLadderLanes.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/curves/PitchTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = PortBuffer::blockFrames;
constexpr float twoPi = 6.2831855f;
constexpr float fallbackRate = 44100.0f;

// Per-block smoothing of cutoff and resonance, per-sample moves of fade and resonance.
constexpr float cutoffSmoothing = 0.040369648f;
constexpr float followerGlide = 0.96f;
constexpr float modulationGlide = 0.95f;
constexpr float resonanceSmoothing = 0.9443697f;
constexpr float driftRate = 0.04f;  // Hz
constexpr float driftDepth = 0.2f;  // Hz per radian
constexpr float modulationSemitones = 192.0f;
constexpr float resonanceModulationScale = 4.0f;

// The cast is unchecked: the slot must really be a StereoFilterState, whose size GetFunctions
// reports.
StereoFilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<StereoFilterState&> (instance); }

ModuleStateWords ValuesOf (const ModuleSlot& instance) noexcept
{
    return instance.record != nullptr ? ModuleStateWords (*instance.record) : ModuleStateWords();
}

float RateOf (const ModuleSlot& instance) noexcept
{
    // PrepareBlock divides by the rate, so a rate of 0, a negative one or a NaN also ends in the
    // fallback.
    return instance.globals != nullptr && instance.globals->sampleRate > 0.0f ? instance.globals->sampleRate : fallbackRate;
}

/** A buffer the filter may write: not missing and not one of the shared silent buffers. */
float* Writable (PortBuffer* buffer) noexcept
{
    return buffer != nullptr && ! IsSilentBuffer (buffer) ? buffer->values : nullptr;
}

/** True when every bit of the values is 0 (a -0.0 is not, so that the resting form stays exact). */
bool AllZeroBits (const float* values, int count) noexcept
{
    if (count % 4 == 0)
        return SilenceScan::HasOnlyZeroBits (values, count);
    // Counts that are not a multiple of 4, such as the single feedback value, are checked here.
    // OR-ing the raw words keeps every set bit, so -0.0 with its sign bit counts as non-zero,
    // where a float comparison would accept it.
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
    {
        uint32_t word;
        std::memcpy (&word, values + i, sizeof (word));
        bits |= word;
    }
    return bits == 0;
}

bool IsAtRest (const LadderChannel& channel) noexcept
{
    // These are all the values StereoLadderLanes loads from a channel, so with them at zero bits
    // nothing of earlier blocks is left to ring on.
    return AllZeroBits (channel.stageInputs, LadderChannel::stageCount) && AllZeroBits (channel.stages, LadderChannel::stageCount)
        && AllZeroBits (&channel.feedback, 1);
}
} // namespace

ModuleKindFunctions StereoFilterModule::GetFunctions() noexcept
{
    StereoFilterState probe;
    ModuleKindFunctions functions;
    functions.init = &StereoFilterModule::Init;
    functions.voice = &StereoFilterModule::Process;
    functions.stateSize = (uint32_t) sizeof (StereoFilterState);
    // Measured on a real object, because a struct that adds members to a base with members is not
    // standard layout, and offsetof is not guaranteed for it.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    functions.laneWork = ModuleKindFunctions::LaneWork::stereoLadder;
    return functions;
}

float StereoFilterModule::ComputeCutoff (const ModuleStateWords& values) noexcept
{
    return FilterCutoffLaws::StereoFilterCutoff (values.GetFloat (StereoFilterWords::frequency));
}

float StereoFilterModule::ComputeResonance (const ModuleStateWords& values) noexcept
{
    return FilterCutoffLaws::StereoFilterResonance (values.GetInt (StereoFilterWords::type),
                                                    values.GetFloat (StereoFilterWords::resonance));
}

int StereoFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    StereoFilterState& state = StateOf (instance);
    // Attach has to precede ValuesOf, which reads the slot's record.
    state.Attach (record, voice, kind, &globals);
    const ModuleStateWords values = ValuesOf (state);
    state.smoothedCutoff = ComputeCutoff (values);
    state.resonance = ComputeResonance (values);
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        for (LadderChannel& channel : state.channels)
            channel.Clear();
        // With the coefficient at 0 the first block ramps up from 0, so the stages open gradually.
        // When the state is kept, the ramp goes on from the last coefficient instead.
        state.previousCoefficient = 0.0f;
        state.smoothedModulation = 0.0f;
        state.driftPhase = 0.0f;
    }
    state.bypassFade = 1.0f;
    // The cutoff follower is not set here: the flag makes PrepareBlock start it, and the smoothed
    // modulation, at their current values instead of gliding from old ones.
    state.firstBlock = 1;
    return 0;
}

void StereoFilterModule::PrepareVoiceBlock (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                           PortBuffer* const* sources, const uint8_t* inputCounts,
                                           StereoFilterBlockJobs& work) noexcept
{
    // Emptied before the early returns, so that RunJobs has nothing to do after them.
    work.count = 0;
    work.inTurn = false;
    float* out[2] = { Writable (instance.GetOutput (0)), Writable (instance.GetOutput (1)) };
    if (out[0] == nullptr && out[1] == nullptr)
    {
        if (instance.globals != nullptr && instance.globals->fatalError != nullptr)
            instance.globals->fatalError->Raise (noOutputs);
        return;
    }
    // No job is made in this case, so smoothing, drift and fade stand still for the block.
    if (inputCounts == nullptr)
    {
        for (float* channel : out)
            if (channel != nullptr)
                std::memset (channel, 0, blockFrames * sizeof (float));
        return;
    }

    // The sources come input by input: the left input's, then the right input's, then the modulations'.
    const int leftCount = inputCounts[leftInput];
    const int rightCount = inputCounts[rightInput];
    StereoFilterInputs inputs;
    if (sources != nullptr)
    {
        if (leftCount > 0 && sources[0] != nullptr)
            inputs.left = sources[0]->values;
        if (rightCount > 0 && sources[leftCount] != nullptr)
            inputs.right = sources[leftCount]->values;
    }

    float sums[3][4];
    // With 2 left connections and 1 right, the left channel reads sources[0], the right
    // sources[2], and the modulations start at index 3 of both sources and connection entries.
    // Further connections to an audio input are stepped over, not mixed.
    const int audioConnections = leftCount + rightCount;
    instance.SumModulationInputs (firstConnection != nullptr ? firstConnection + audioConnections : nullptr,
                                  sources != nullptr ? sources + audioConnections : nullptr,
                                  inputCounts + cutoffInput, 3, sums);
    // The first value of each sum serves for the whole block.
    inputs.cutoffModulation = sums[0][0];
    inputs.resonanceModulation = sums[1][0];
    inputs.level = inputCounts[levelInput] > 0 ? sums[2][0] : 1.0f;
    PrepareBlock (instance, inputs, work);
}

void StereoFilterModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                  PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    StereoFilterBlockJobs work;
    PrepareVoiceBlock (instance, firstConnection, sources, inputCounts, work);
    RunJobs (work);
}

void StereoFilterModule::ProcessBlock (ModuleSlot& instance, const StereoFilterInputs& inputs) noexcept
{
    StereoFilterBlockJobs work;
    PrepareBlock (instance, inputs, work);
    RunJobs (work);
}

void StereoFilterModule::RunJobs (StereoFilterBlockJobs& work) noexcept
{
    // Run reads the whole input of the jobs it groups before it writes their outputs. Two calls
    // let the right job see what the left one has just written.
    if (work.inTurn)
        for (int c = 0; c < work.count; ++c)
            StereoLadderLanes::Run (&work.jobs[c], 1);
    else
        StereoLadderLanes::Run (work.jobs, work.count);
}

void StereoFilterModule::PrepareBlock (ModuleSlot& instance, const StereoFilterInputs& inputs,
                                      StereoFilterBlockJobs& work) noexcept
{
    StereoFilterState& state = StateOf (instance);
    const ModuleStateWords values = ValuesOf (state);
    const float rate = RateOf (state);

    // Covers about 4 % of the gap per block: from 1000 Hz towards 2000 Hz the first block gives
    // about 1040 Hz.
    state.smoothedCutoff = state.smoothedCutoff + (ComputeCutoff (values) - state.smoothedCutoff) * cutoffSmoothing;

    state.driftPhase = state.driftPhase + twoPi * driftRate * (float) blockFrames / rate;
    // Keeps the phase within one turn. The phase itself, not its sine, is added to the cutoff, so
    // the drift climbs to just under 1.26 Hz (2 pi x 0.2) and drops back to 0 every 25 seconds.
    state.driftPhase = state.driftPhase - twoPi * std::trunc (state.driftPhase / twoPi);

    if (state.firstBlock != 0)
    {
        state.cutoffFollower = state.smoothedCutoff;
        state.smoothedModulation = inputs.cutoffModulation;
    }
    else
    {
        state.cutoffFollower = state.cutoffFollower - (state.cutoffFollower - state.smoothedCutoff) * followerGlide;
        state.smoothedModulation = state.smoothedModulation - (state.smoothedModulation - inputs.cutoffModulation) * modulationGlide;
    }

    // A modulation of 0.0625 is 12 semitones. The ratio scales the follower, the drift is added in
    // Hz, and the clamp comes last so that it bounds the sum.
    const float cutoff = std::clamp (SemitoneToRatio120 (state.smoothedModulation * modulationSemitones) * state.cutoffFollower
                                         + state.driftPhase * driftDepth,
                                     LadderChannel::minimumCutoff, LadderChannel::maximumCutoff);

    const float target = inputs.resonanceModulation * resonanceModulationScale + ComputeResonance (values);
    state.resonance = std::clamp (state.resonance - (state.resonance - target) * resonanceSmoothing,
                                  LadderChannel::minimumResonance, LadderChannel::maximumResonance);

    const float coefficient = LadderChannel::ComputeCoefficient (cutoff, rate);
    StereoLadderJob block;
    block.taps = LadderTapTable::GetRow (values.GetInt (StereoFilterWords::type));
    block.previousW = state.previousCoefficient;
    // Sample i uses previousW + i * step: sample 0 still has the old coefficient and the last
    // sample is one step short of the new one, which is where the next block starts.
    block.step = (coefficient - state.previousCoefficient) / (float) blockFrames;
    block.compensation = LadderChannel::ComputeCompensation (cutoff);
    block.level = inputs.level;
    block.fade = state.bypassFade;
    block.resonance = state.resonance;
    block.bypassed = values.GetInt (StereoFilterWords::bypass) != 0;
    // Both jobs may write this same fade. They start from one value and move it by the same rule,
    // so the order of writing does not matter.
    block.endFade = &state.bypassFade;
    state.previousCoefficient = coefficient;
    state.firstBlock = 0;

    const float* in[2] = { inputs.left != nullptr ? inputs.left : SilentSamples(),
                           inputs.right != nullptr ? inputs.right : SilentSamples() };
    float* out[2] = { Writable (state.GetOutput (0)), Writable (state.GetOutput (1)) };
    work.count = 0;
    for (int c = 0; c < 2; ++c)
    {
        if (out[c] == nullptr)
            continue;
        // The left output is taken first, so with two jobs the left is jobs[0], as running in turn
        // requires.
        StereoLadderJob& job = work.jobs[work.count++];
        job = block;
        job.channel = &state.channels[c];
        job.in = in[c];
        job.out = out[c];
        // Both channels: the resonance moves to the target sample by sample, and
        // the fade and the output pass the guard; one channel holds its resonance.
        job.guarded = out[0] != nullptr && out[1] != nullptr;
        // A target equal to the start value makes the per-sample glide add 0. With two channels
        // the glide closes about 81 % of the gap in 32 samples (1 - 0.95^32) and its end value
        // goes back to the state.
        job.target = job.guarded ? target : state.resonance;
        job.endResonance = job.guarded ? &state.resonance : nullptr;
        // A ladder at rest fed zeros stays at rest: only the fade and the resonance move.
        job.resting = IsAtRest (state.channels[c]) && AllZeroBits (in[c], blockFrames);
    }
    // The right channel reading the left's output hears this block's samples of it.
    work.inTurn = work.count == 2 && in[1] == out[0];
}

} // namespace NORVELL_VEXEL

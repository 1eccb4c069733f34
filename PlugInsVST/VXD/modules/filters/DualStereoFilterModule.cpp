/*
 * Runs the two stereo ladder units of each filter over one block of four interleaved lanes, using
 * SSE to compute the lanes together. A block has two phases: PrepareBlock reads the settings,
 * moves cutoff and resonance towards them and decides which units have work, then UnitRun loads
 * the lanes into registers, steps through the frames and writes state and outputs back.
 * PrepareBlock already advances the stored smoothing and coefficients, so it must run once per
 * filter and block, and the UnitBlock it fills carries the old coefficient to the run. Units
 * resting on silence skip the ladder, and their outputs are kept at zero.
 */
#include "DualStereoFilterModule.h"

#include "DualStereoFilterWords.h"
#include "FilterCutoffLaws.h"
#include "LadderTanh.h"
#include "LadderTapTable.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <emmintrin.h>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int unitCount = DualStereoFilterState::unitCount;
constexpr int laneCount = DualStereoFilterState::laneCount;
constexpr int frameCount = DualStereoFilterState::frameCount;
constexpr float fallbackRate = 44100.0f;
// The share of the remaining distance covered per block, about 4%, so the gap to a new cutoff
// halves in roughly 17 blocks.
constexpr float cutoffSmoothing = 0.040369648f;
// Also a share per block, but about 94%: the resonance is almost at its target after a single
// block.
constexpr float resonanceSmoothing = 0.9443697f;

DualStereoFilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<DualStereoFilterState&> (instance); }

ModuleStateWords ValuesOf (const ModuleSlot& instance) noexcept
{
    return instance.record != nullptr ? ModuleStateWords (*instance.record) : ModuleStateWords();
}

int PartWord (int unit, int field) noexcept { return DualStereoFilterWords::PartWord (unit) + field; }

// Compares with exact zero, so a tail that is still decaying, however quiet, keeps its unit
// running; -0 counts as rest.
bool IsAtRest (const LadderChannel& channel) noexcept
{
    for (int k = 0; k < LadderChannel::stageCount; ++k)
        if (channel.stages[k] != 0.0f || channel.stageInputs[k] != 0.0f)
            return false;
    return channel.feedback == 0.0f;
}

/** Per lane, whether every sample is +0 or -0 (no bit set but the sign). */
void FindSilentLanes (const DualStereoFilterInput& input, bool silent[laneCount]) noexcept
{
    // Bit n of the mask stands for lane n: a mask of 3 means that both lanes of the first unit are
    // silent.
    const int lanes = SilenceScan::SilentLanes (input.frames, frameCount);
    for (int lane = 0; lane < laneCount; ++lane)
        silent[lane] = (lanes & (1 << lane)) != 0;
}

/** What every sample of a block shares, per unit. */
struct UnitBlock
{
    // The coefficient at which this block's ramp starts; Step adds i times the step to it.
    float previousW[unitCount];
    float step[unitCount];
    float compensation[unitCount];
    // Points to a row of stageCount + 1 weights: the saturated input first, then the ladder stages
    // in order.
    const float* taps[unitCount];
};

/** The running units' lanes of one filter, four at once: the operations of
    RunUnit, lane for lane and in the same order, four to an instruction (the
    saturation gives the library's tanh rounded to float, bit for bit), so the
    samples are the same. The lanes of a unit at rest are carried along on
    zeros and left as they are. Two filters run side by side, sample for
    sample, so that one's recursion fills the other's waits. */
class UnitRun
{
public:
    static constexpr int stageCount = LadderChannel::stageCount;

    // Copies the lanes' state into registers; nothing goes back before Finish. The resonance comes
    // from the state and not from the block, so PrepareBlock must have updated it first.
    UnitRun (DualStereoFilterState& filter, const DualStereoFilterInput& in, const UnitBlock& block, const bool running[unitCount]) noexcept
        : state (filter), input (in)
    {
        const auto perLane = [] (float unit0, float unit1) { return _mm_setr_ps (unit0, unit0, unit1, unit1); };
        previousW = perLane (block.previousW[0], block.previousW[1]);
        step = perLane (block.step[0], block.step[1]);
        resonance = perLane (state.resonance[0], state.resonance[1]);
        compensation = perLane (block.compensation[0], block.compensation[1]);
        for (int k = 0; k <= stageCount; ++k)
            taps[k] = perLane (block.taps[0][k], block.taps[1][k]);
        // All bits set in the lanes of a running unit and none in the others, so that a bitwise
        // and either keeps a lane or makes it +0.
        runningLanes = _mm_castsi128_ps (_mm_setr_epi32 (running[0] ? -1 : 0, running[0] ? -1 : 0, running[1] ? -1 : 0, running[1] ? -1 : 0));
        for (int unit = 0; unit < unitCount; ++unit)
            runs[unit] = running[unit];
        const auto gather = [this] (auto member) {
            return _mm_setr_ps (member (state.lanes[0]), member (state.lanes[1]), member (state.lanes[2]), member (state.lanes[3]));
        };
        for (int k = 0; k < stageCount; ++k)
        {
            stageInputs[k] = gather ([k] (const LadderChannel& c) { return c.stageInputs[k]; });
            stages[k] = gather ([k] (const LadderChannel& c) { return c.stages[k]; });
        }
        feedback = gather ([] (const LadderChannel& c) { return c.feedback; });
    }

    // One sample of all four lanes: input minus feedback, saturation, the chain of stages, then
    // the weighted sum of the taps. Frames must come in order from 0, because each step continues
    // from the registers the last one left.
    [[gnu::always_inline]] void Step (int i) noexcept
    {
        // Adding and then subtracting this rounds a vanishing feedback to zero: 1e-40 + 1e-25 is
        // 1e-25 in float, and the subtraction leaves 0. A value such as 0.1 comes through
        // unchanged. The two operations must not be folded into one.
        const __m128 guard = _mm_set1_ps (1e-25f);
        // The two weights, 1 / 1.3 and 0.3 / 1.3, add up to 1, so a constant input passes through
        // the blend at its own level.
        const __m128 now = _mm_set1_ps (0.7692308f);
        const __m128 before = _mm_set1_ps (0.230769231f);
        const __m128 feedbackShare = _mm_set1_ps (0.9f);
        // The coefficient glides linearly across the block. From 0.2 to 0.52 the step is 0.01:
        // frame 0 uses 0.2, frame 31 uses 0.51, and the next block starts at 0.52.
        const __m128 w = _mm_add_ps (previousW, _mm_mul_ps (_mm_set1_ps ((float) i), step));
        feedback = _mm_sub_ps (_mm_add_ps (feedback, guard), guard);
        // The feedback is the one left by the previous sample, which is what makes the loop
        // computable without solving for its own output. The aligned load relies on the 16-byte
        // alignment of the input frames.
        const __m128 drive = _mm_sub_ps (_mm_and_ps (_mm_load_ps (input.frames[i]), runningLanes),
                                         _mm_mul_ps (_mm_mul_ps (resonance, feedback), compensation));
        // The lanes of a unit at rest saturate to +0.
        const __m128 u = _mm_and_ps (LadderTanh::OfFour (drive), runningLanes);
        __m128 x = u;
        for (int k = 0; k < stageCount; ++k)
        {
            const __m128 z = _mm_add_ps (_mm_mul_ps (now, x), _mm_mul_ps (before, stageInputs[k]));
            // A one-pole step towards z: with w = 0.25, a stage at 0 and z = 1 it moves to 0.25.
            stages[k] = _mm_add_ps (stages[k], _mm_mul_ps (w, _mm_sub_ps (z, stages[k])));
            // Stored only after z has used the old value. The next stage then takes this stage's
            // new output, so a sample passes through the whole chain within one step.
            stageInputs[k] = x;
            x = stages[k];
        }
        feedback = _mm_mul_ps (feedbackShare, stages[stageCount - 1]);
        // The filter type shows up only in these weights; the recursion above is the same for each
        // type.
        __m128 out = _mm_mul_ps (taps[0], u);
        for (int k = 0; k < stageCount; ++k)
            out = _mm_add_ps (out, _mm_mul_ps (taps[k + 1], stages[k]));
        _mm_store_ps (results[i], out);
    }

    // Call once, after the last frame. The registers are spilled to rows first, since single lanes
    // are easier to pick from memory: the stage inputs, then the stages, then the feedback in the
    // last row.
    void Finish() noexcept
    {
        alignas (16) float lanes[stageCount * 2 + 1][laneCount];
        for (int k = 0; k < stageCount; ++k)
        {
            _mm_store_ps (lanes[k], stageInputs[k]);
            _mm_store_ps (lanes[stageCount + k], stages[k]);
        }
        _mm_store_ps (lanes[2 * stageCount], feedback);
        for (int lane = 0; lane < laneCount; ++lane)
        {
            // Lanes 0 and 1 belong to unit 0, lanes 2 and 3 to unit 1. The outputs of a unit at
            // rest were already zeroed by PrepareBlock and must not be touched here.
            if (! runs[lane / 2])
                continue;
            LadderChannel& channel = state.lanes[lane];
            for (int k = 0; k < stageCount; ++k)
            {
                channel.stageInputs[k] = lanes[k][lane];
                channel.stages[k] = lanes[stageCount + k][lane];
            }
            channel.feedback = lanes[2 * stageCount][lane];
            // Turns the frame-by-frame results into one contiguous block per lane, the layout that
            // GetUnitBuffers hands out.
            for (int i = 0; i < frameCount; ++i)
                state.outputs[lane][i] = results[i][lane];
        }
    }

private:
    // State and input are held by reference, so both must outlive the run.
    DualStereoFilterState& state;
    const DualStereoFilterInput& input;
    bool runs[unitCount] {};
    __m128 previousW, step, resonance, compensation, runningLanes;
    __m128 taps[stageCount + 1];
    __m128 stageInputs[stageCount];
    __m128 stages[stageCount];
    __m128 feedback;
    alignas (16) float results[frameCount][laneCount];
};

void RunUnits (DualStereoFilterState& state, const DualStereoFilterInput& input, const UnitBlock& block, const bool running[unitCount]) noexcept
{
    UnitRun run (state, input, block, running);
    for (int i = 0; i < frameCount; ++i)
        run.Step (i);
    run.Finish();
}

// The two runs must belong to different filters: each works on its own copy of the state, and with
// a shared one the second Finish would overwrite the first.
void RunUnitsOfTwo (UnitRun& first, UnitRun& second) noexcept
{
    for (int i = 0; i < frameCount; ++i)
    {
        first.Step (i);
        second.Step (i);
    }
    first.Finish();
    second.Finish();
}
} // namespace

ModuleKindFunctions DualStereoFilterModule::GetFunctions() noexcept
{
    ModuleKindFunctions functions;
    functions.init = &DualStereoFilterModule::Init;
    functions.stateSize = (uint32_t) sizeof (DualStereoFilterState);
    functions.portTableOffset = ModuleKindFunctions::noPortTable;
    return functions;
}

void DualStereoFilterModule::ComputeCutoffs (const ModuleStateWords& values, float out[2]) noexcept
{
    FilterCutoffLaws::DualStereoFilterCutoffs (values.GetFloat (PartWord (0, StereoFilterPartWords::frequency)),
                                               values.GetFloat (PartWord (1, StereoFilterPartWords::frequency)), out);
}

void DualStereoFilterModule::ComputeResonances (const ModuleStateWords& values, float out[2]) noexcept
{
    FilterCutoffLaws::DualStereoFilterResonances (values.GetInt (PartWord (0, StereoFilterPartWords::type)),
                                                  values.GetFloat (PartWord (0, StereoFilterPartWords::resonance)),
                                                  values.GetInt (PartWord (1, StereoFilterPartWords::type)),
                                                  values.GetFloat (PartWord (1, StereoFilterPartWords::resonance)), out);
}

int DualStereoFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    DualStereoFilterState& state = StateOf (instance);
    // Comes before the settings are read, because ValuesOf takes them from the attached record.
    state.Attach (record, voice, kind, &globals);
    const ModuleStateWords values = ValuesOf (state);
    ComputeCutoffs (values, state.smoothedCutoff);
    ComputeResonances (values, state.resonance);
    for (LadderChannel& lane : state.lanes)
        lane.Clear();
    // If the first block sounds, its coefficient ramps up from 0; a silent block before it sets
    // the coefficient to the target instead.
    for (float& coefficient : state.previousCoefficient)
        coefficient = 0.0f;
    for (bool& cleared : state.outputsCleared)
        cleared = false;
    // Makes the next block go through the full preparation, since the settled words are not reset
    // here.
    state.settled = false;
    return 0;
}

namespace
{
/** The block's settings and which units rest on silence: true when a unit has to run. */
bool PrepareBlock (DualStereoFilterState& state, const DualStereoFilterInput& input, UnitBlock& block, bool running[unitCount]) noexcept
{
    const ModuleStateWords values = ValuesOf (state);
    const float rate = state.globals != nullptr && state.globals->sampleRate > 0.0f ? state.globals->sampleRate : fallbackRate;

    int32_t words[DualStereoFilterState::settingWordCount];
    for (int unit = 0; unit < unitCount; ++unit)
    {
        // Frequency and resonance are read as integers although the laws take floats: the
        // comparison only has to find out whether a word changed. Unit 1 fills entries 3 to 5.
        words[3 * unit] = values.GetInt (PartWord (unit, StereoFilterPartWords::frequency));
        words[3 * unit + 1] = values.GetInt (PartWord (unit, StereoFilterPartWords::type));
        words[3 * unit + 2] = values.GetInt (PartWord (unit, StereoFilterPartWords::resonance));
    }
    const bool sameSettings = state.settled && state.settledRate == rate
                           && std::equal (std::begin (words), std::end (words), std::begin (state.settledWords));
    // With four lanes the full mask is 15. Leaving here is correct because a settled filter
    // already has zeroed outputs and its smoothed values on their targets.
    if (sameSettings && SilenceScan::SilentLanes (input.frames, frameCount) == (1 << laneCount) - 1)
        return false;
    // Stays false unless both units turn out to be at rest below, so a block that sounds is never
    // taken for settled.
    state.settled = false;

    float cutoffTargets[unitCount];
    float resonanceTargets[unitCount];
    DualStereoFilterModule::ComputeCutoffs (values, cutoffTargets);
    DualStereoFilterModule::ComputeResonances (values, resonanceTargets);

    for (int unit = 0; unit < unitCount; ++unit)
    {
        // From 1000 Hz towards 2000 Hz the first block reaches about 1040 Hz.
        state.smoothedCutoff[unit] = state.smoothedCutoff[unit] + (cutoffTargets[unit] - state.smoothedCutoff[unit]) * cutoffSmoothing;
        state.resonance[unit] = std::clamp (state.resonance[unit] - (state.resonance[unit] - resonanceTargets[unit]) * resonanceSmoothing,
                                            LadderChannel::minimumResonance, LadderChannel::maximumResonance);
        // The limits apply to the cutoff in use, while the smoothed value itself is stored
        // unclamped.
        const float cutoff = std::clamp (state.smoothedCutoff[unit], LadderChannel::minimumCutoff, LadderChannel::maximumCutoff);
        const float coefficient = LadderChannel::ComputeCoefficient (cutoff, rate);
        block.previousW[unit] = state.previousCoefficient[unit];
        block.step[unit] = (coefficient - block.previousW[unit]) / (float) frameCount;
        block.compensation[unit] = LadderChannel::ComputeCompensation (cutoff);
        block.taps[unit] = LadderTapTable::GetRow (values.GetInt (PartWord (unit, StereoFilterPartWords::type)));
        // Overwritten only after previousW has taken the old value; the other way round the step
        // would be 0 and the cutoff would jump.
        state.previousCoefficient[unit] = coefficient;
    }

    bool silentLanes[laneCount];
    FindSilentLanes (input, silentLanes);
    for (int unit = 0; unit < unitCount; ++unit)
    {
        const int firstLane = 2 * unit;
        // A unit at rest that gets silence stays at rest and gives silence: the
        // ladder's arithmetic would give exactly the same zeros, at the cost of
        // a tanh per sample. Most track pairs are silent most of the time.
        running[unit] = ! (silentLanes[firstLane] && silentLanes[firstLane + 1] && IsAtRest (state.lanes[firstLane])
                           && IsAtRest (state.lanes[firstLane + 1]));
        // A running unit is about to write its outputs, so its next block at rest has to zero them
        // again.
        state.outputsCleared[unit] = state.outputsCleared[unit] && ! running[unit];
        if (running[unit])
            continue;
        if (! state.outputsCleared[unit])
        {
            std::fill (std::begin (state.outputs[firstLane]), std::end (state.outputs[firstLane]), 0.0f);
            std::fill (std::begin (state.outputs[firstLane + 1]), std::end (state.outputs[firstLane + 1]), 0.0f);
            state.outputsCleared[unit] = true;
        }
        // No one hears a glide over silence: the next sound starts at the settings.
        state.smoothedCutoff[unit] = cutoffTargets[unit];
        state.resonance[unit] = std::clamp (resonanceTargets[unit], LadderChannel::minimumResonance, LadderChannel::maximumResonance);
        // With the coefficient already on target, a sound starting in the next block under the
        // same settings gets a step of 0 and no ramp.
        state.previousCoefficient[unit] = LadderChannel::ComputeCoefficient (
            std::clamp (cutoffTargets[unit], LadderChannel::minimumCutoff, LadderChannel::maximumCutoff), rate);
    }

    // If just one unit rests, the filter still runs, with the resting lanes masked to zero.
    if (! running[0] && ! running[1])
    {
        state.settled = true;
        state.settledRate = rate;
        std::copy (std::begin (words), std::end (words), std::begin (state.settledWords));
        return false;
    }
    return true;
}
} // namespace

void DualStereoFilterModule::ProcessBlock (ModuleSlot& instance, const DualStereoFilterInput& input) noexcept
{
    UnitBlock block;
    bool running[unitCount];
    if (PrepareBlock (StateOf (instance), input, block, running))
        RunUnits (StateOf (instance), input, block, running);
}

// An instance must not appear twice in the list: its second preparation could come before its
// first run.
void DualStereoFilterModule::ProcessBlocks (ModuleSlot* const* instances, const DualStereoFilterInput* inputs, int count) noexcept
{
    // The filters that sound run two at a time; the order between filters does not matter.
    struct Pending
    {
        DualStereoFilterState* state;
        const DualStereoFilterInput* input;
        UnitBlock block;
        bool running[unitCount];
    };
    // Holds a prepared filter until a second one that sounds turns up. If filters 0, 2 and 3
    // sound, 0 and 2 run together and 3 runs alone after the loop.
    Pending waiting {};
    bool isWaiting = false;
    for (int k = 0; k < count; ++k)
    {
        if (instances[k] == nullptr)
            continue;
        Pending next { &StateOf (*instances[k]), &inputs[k], {}, {} };
        if (! PrepareBlock (*next.state, *next.input, next.block, next.running))
            continue;
        if (! isWaiting)
        {
            waiting = next;
            isWaiting = true;
            continue;
        }
        UnitRun first (*waiting.state, *waiting.input, waiting.block, waiting.running);
        UnitRun second (*next.state, *next.input, next.block, next.running);
        RunUnitsOfTwo (first, second);
        isWaiting = false;
    }
    if (isWaiting)
        RunUnits (*waiting.state, *waiting.input, waiting.block, waiting.running);
}

// The pointers lead into the instance's own state, so their contents change with the next block.
// Unit 1 gets output blocks 2 and 3.
DualStereoFilterModule::UnitBuffers DualStereoFilterModule::GetUnitBuffers (const ModuleSlot& instance, int unit) noexcept
{
    if (unit < 0 || unit >= unitCount)
        return { SilentSamples(), SilentSamples() };
    const DualStereoFilterState& state = static_cast<const DualStereoFilterState&> (instance);
    return { state.outputs[2 * unit], state.outputs[2 * unit + 1] };
}

} // namespace NORVELL_VEXEL

/*
 * Reduces the mono sum to held, quantised and distorted steps, then smooths them. ProcessEffect
 * compares the value words with the cached copies and calls UpdateCoefficients only when one
 * differs, so the per-sample loop works from ready coefficients. Within the loop a sample goes
 * through accumulator, hold, power law, clip and the eight stages in that order. The hold
 * counters, accumulator and stages live in the state, so holds longer than a block carry on across
 * calls.
 */
#include "MDADegradeModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "MDADegradeWords.h"

#include "VXD/modules/SilenceScan.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// ProcessEffect works on this fixed block length and ignores its frame count argument, so inputs
// and outputs must hold this many samples.
constexpr int frames = EffectModule::blockFrames;
/** Below this the filter has died away and the state starts clean. */
constexpr float quietStage = 1e-10f;
/** The scaled sum is truncated to an integer; this keeps any input inside one. */
constexpr float largestStep = 1.0e9f;
/** exp (18 x 0.5): the longest hold. */
constexpr float longestHoldExponent = 0.5f;

// These index cached, and words and defaults list their entries in the same order; a new value has
// to go into all of them at the same place.
enum Value
{
    clipping,
    bitReducer,
    resampler,
    tone,
    harmonicDistortion,
    gain
};
constexpr int words[MDADegradeState::valueCount] { MDADegradeWords::clipping, MDADegradeWords::bitReducer,
                                                   MDADegradeWords::resampler, MDADegradeWords::tone,
                                                   MDADegradeWords::harmonicDistortion, MDADegradeWords::gain };

MDADegradeState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDADegradeState&> (instance); }

// True when silent input can produce only zeros, which lets ProcessEffect skip the filter.
bool IsAtRest (const MDADegradeState& s) noexcept
{
    if (s.accumulator != 0.0f || s.held != 0.0f)
        return false;
    for (float stage : s.stages)
        if (stage != 0.0f)
            return false;
    return true;
}

/** The integer part of x, with anything beyond largestStep (a broken sample too) kept inside it. */
float Truncate (float x) noexcept
{
    // The negated comparison also catches a sample that is not a number, which then becomes 0.
    // Infinities become plus or minus largestStep, which fits a 32-bit int, so the cast below is
    // defined.
    if (! (std::fabs (x) <= largestStep))
        x = x > 0.0f ? largestStep : (x < 0.0f ? -largestStep : 0.0f);
    return (float) (int) x;
}

void ClearFilter (MDADegradeState& s) noexcept
{
    std::fill (std::begin (s.stages), std::end (s.stages), 0.0f);
    s.accumulator = 0.0f;
    s.held = 0.0f;
}
} // namespace

ModuleKindFunctions MDADegradeModule::GetFunctions() noexcept
{
    MDADegradeState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDADegradeState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDADegradeModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDADegradeState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The cached values start from the defaults, not the instance's words; the first ProcessEffect
    // sees any difference and recomputes.
    std::copy (std::begin (defaults), std::end (defaults), std::begin (state.cached));
    ClearFilter (state);
    UpdateCoefficients (state, EffectMemory::GetSampleRate (state));
    return 0;
}

void MDADegradeModule::UpdateCoefficients (MDADegradeState& s, float rate) noexcept
{
    // Values beyond their range (a record may hold any word) are taken at its ends.
    const float r = std::clamp (s.cached[resampler], 0.0f, 1.0f);
    const float c = s.cached[clipping];
    const float b = std::clamp (s.cached[bitReducer], 0.0f, 1.0f);
    const float t = s.cached[tone];
    const float n = s.cached[harmonicDistortion];
    const float o = s.cached[gain];

    const bool averaged = r > 0.5f;
    s.accumulate = averaged ? 1.0f : 0.0f;
    // The distance from the middle sets the hold length, and the side chooses between holding and
    // averaging. At r = 0.5 the length is exp (0) = 1 sample, at 0.25 it is int (exp (4.5)) = 90,
    // at 0 or 1 it is 8103.
    const float f = std::min (averaged ? r - 0.5f : 0.5f - r, longestHoldExponent);
    s.holdLength = std::max (1, (int) std::exp (18.0f * f));
    // ProcessEffect tests the counter for equality with holdLength, so it must restart whenever
    // the length changes; a counter already past a shorter length would never match.
    s.holdCounter = 1;
    s.savedHoldCounter = 1;
    s.blockCounter = 0;

    s.clipLevel = std::pow (10.0f, 1.5f * c - 1.5f);
    // In double: the square root's argument sinks to zero for the lowest tones at high rates.
    const double w = std::pow (10.0, 2.0 * (double) t + 2.30104);
    const double m = 2.0 - std::cos (w * 0.647 / (double) rate) * 1.996002051446915;
    // Rounding can push the root's argument just below zero, and the max keeps that from becoming
    // not a number.
    s.filterOut = (float) ((std::sqrt (std::max (0.0, m * m - 1.5983593e-5)) - m) * -250.12828);
    // Each stage has a gain of 1 / (1 - filterOut) at DC. This fourth power is applied at stages 0
    // and 4, offsetting four stages each time, so the whole cascade has unity gain there.
    s.filterIn = std::pow (1.0f - s.filterOut, 4.0f);

    // For b = 0.5, q is 2^8 = 256 and quantum 1/512. A left and right of 0.5 sum to 1, scale to
    // -256 and come out as -0.5: the inverted channel average in steps of 1/512.
    const float q = std::ldexp (1.0f, (int) (12.0f * b) + 2);
    s.quantum = 1.0f / (2.0f * q);
    s.holdScale = averaged ? -q / (float) s.holdLength : -q;
    s.outputGain = std::pow (10.0f, 2.0f * o - 1.0f);
    // Above 0.5 both polarities are bent alike; at or below it only the negative half is, which
    // makes the distortion asymmetric. At n = 0 the negative exponent is about 0.71, so a
    // magnitude of 0.25 rises to about 0.37.
    if (n > 0.5f)
    {
        s.positiveExponent = s.negativeExponent = std::pow (10.0f, 0.3f * (0.5f - n));
    }
    else
    {
        s.positiveExponent = 1.0f;
        s.negativeExponent = std::pow (10.0f, 0.3f * (n - 0.5f));
    }
}

void MDADegradeModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int) noexcept
{
    MDADegradeState& s = StateOf (instance);
    const ModuleStateWords values = EffectModule::GetValues (s);
    bool changed = false;
    for (int v = 0; v < MDADegradeState::valueCount; ++v)
    {
        const float value = values.GetFloat (words[v]);
        changed = changed || value != s.cached[v];
        s.cached[v] = value;
    }
    if (changed)
        UpdateCoefficients (s, EffectMemory::GetSampleRate (s));

    s.blockCounter += frames;
    if (s.blockCounter >= s.holdLength)
    {
        // After a block that kept its filter state the saved counter equals the running one, so
        // this changes nothing. It matters after silent or cleared blocks, which leave
        // savedHoldCounter behind.
        s.blockCounter = 0;
        s.holdCounter = s.savedHoldCounter;
    }

    float* out[2] = { EffectModule::GetWritableOutput (s, 0), EffectModule::GetWritableOutput (s, 1) };
    float mono[frames];
    for (int i = 0; i < frames; ++i)
        mono[i] = inputs.left[i] + inputs.right[i];

    if (IsAtRest (s) && SilenceScan::IsZero (mono, frames))
    {
        // Silence holds zeros: only the hold counter moves.
        for (int i = 0; i < frames; ++i)
        {
            if (s.holdCounter == s.holdLength)
                s.holdCounter = 0;
            ++s.holdCounter;
        }
        for (float* channel : out)
            if (channel != nullptr)
                std::fill (channel, channel + frames, 0.0f);
        return;
    }

    float* st = s.stages;
    float result[frames];
    for (int i = 0; i < frames; ++i)
    {
        // With accumulate at 0 this is just the newest sample; with 1 it sums the whole hold, and
        // holdScale divides by its length.
        s.accumulator = s.accumulator * s.accumulate + mono[i];
        if (s.holdCounter == s.holdLength)
        {
            s.holdCounter = 0;
            const float h = Truncate (s.holdScale * s.accumulator) * s.quantum;
            // Each branch passes pow a magnitude and restores the sign afterwards, since a
            // negative base with a fractional exponent is not a number.
            s.held = h > 0.0f ? std::min (std::pow (h, s.positiveExponent), s.clipLevel)
                              : -std::min (std::pow (-h, s.negativeExponent), s.clipLevel);
            s.accumulator = 0.0f;
        }
        ++s.holdCounter;
        const float fo = s.filterOut;
        // Each stage takes the value its predecessor has just computed for this same sample, so
        // the order of these lines matters.
        st[0] = s.held * s.outputGain * s.filterIn + fo * st[0];
        st[1] = st[0] + fo * st[1];
        st[2] = st[1] + fo * st[2];
        st[3] = st[2] + fo * st[3];
        st[4] = s.filterIn * st[3] + fo * st[4];
        st[5] = st[4] + fo * st[5];
        st[6] = st[5] + fo * st[6];
        st[7] = st[6] + fo * st[7];
        result[i] = st[7];
    }
    for (float* channel : out)
        if (channel != nullptr)
            std::copy (result, result + frames, channel);

    // A broken sample clears too, rather than staying in the stages.
    if (std::fabs (st[0]) < quietStage || ! std::isfinite (st[7]))
        ClearFilter (s);
    else
        s.savedHoldCounter = s.holdCounter;
}

} // namespace NORVELL_VEXEL

/*
 * Runs a stereo reverb built from a pre-delay, four parallel combs and twelve allpass or delay
 * lines. Init allocates the lines and Release gives them back; if one allocation is refused, Init
 * returns them all and leaves `ready` false. ProcessEffect band-limits the mono mix, sends it
 * through the pre-delay, the combs and the input diffusers, and feeds the result into both halves
 * of a tank that feed each other. The outputs are sums of taps inside the tank's lines, taken once
 * those lines have run for the group.
 */
#include "Reverb2Module.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "Reverb2Words.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int lanes = Reverb2Line::lanes;

struct LineSpec
{
    // With gain 0 Reverb2Line::Diffuse stores its input and returns the old sample, so such an
    // entry is a plain delay.
    float gain;
    int length;
};

// Input diffusers 1 to 4, then the left tank (allpass, delay, allpass, delay) and the right.
constexpr LineSpec diffusionSpecs[Reverb2State::diffusionCount] {
    { 0.75f, 210 }, { 0.75f, 158 }, { 0.625f, 562 }, { 0.625f, 410 },
    { -0.7f, 996 }, { 0.0f, 6598 }, { 0.7f, 2667 }, { 0.0f, 5512 },
    { -0.5f, 1345 }, { 0.0f, 6249 }, { 0.5f, 3936 }, { 0.0f, 4687 },
};
// A comb's gain scales input and feedback alike: through the first one an impulse of 1 comes out
// as 0.175, and its first repeat as 0.175 x 0.175, about 0.031.
constexpr LineSpec combSpecs[Reverb2State::combCount] { { 0.175f, 4412 }, { 0.125f, 440 }, { 0.175f, 2200 }, { 0.05f, 8888 } };
constexpr int longestDiffusion = 16384;
constexpr int longestComb = 32768;

// Applied once per ProcessEffect call, not per sample: a step from 0 to 1 reaches 0.05 after one
// call and 0.0975 after two.
constexpr float gainSmoothing = 0.05f;

// These index `diffusion`, so their order must match the rows of `diffusionSpecs`.
enum Line { d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11 };

Reverb2State& StateOf (ModuleSlot& instance) noexcept { return static_cast<Reverb2State&> (instance); }

/** A table length of 0 or of the longest and more falls back to the longest. */
int FittedLength (int length, int longest) noexcept
{
    return length <= 0 || length >= longest ? longest : length;
}

// A time of 0 gives length 0, which the line raises to one group, so the shortest pre-delay is
// four samples.
int PreDelayLength (float time) noexcept
{
    return std::clamp ((int) (time * (float) Reverb2Module::maxPreDelay), 0, Reverb2Module::maxPreDelay);
}

// Init calls this on entry and again after a refused allocation, so it also runs on lines that
// hold no memory.
void ReleaseLines (Reverb2State& state) noexcept
{
    for (Reverb2Line& line : state.diffusion)
        line.Free (state);
    for (Reverb2Line& line : state.combs)
        line.Free (state);
    state.preDelay.Free (state);
    state.ready = false;
}

/** Damps one group sample by sample; each lane receives the state from before its update. */
void Damp (float (&x)[lanes], float& state, float damping) noexcept
{
    for (float& value : x)
    {
        // Handing out the old state delays the signal by one sample: with damping 0 and state 0,
        // the group 1, 2, 3, 4 becomes 0, 1, 2, 3. Higher damping keeps more of the old state and
        // dulls the sound.
        const float previous = state;
        state = (1.0f - damping) * value + damping * state;
        value = previous;
    }
}

void Scale (float (&x)[lanes], float gain) noexcept
{
    for (float& value : x)
        value *= gain;
}
} // namespace

ModuleKindFunctions Reverb2Module::GetFunctions() noexcept
{
    Reverb2State probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (Reverb2State);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int Reverb2Module::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    Reverb2State& state = StateOf (instance);
    // Lines from an earlier Init go back first, because Make overwrites the memory pointer.
    ReleaseLines (state);
    state.Attach (record, voice, kind, &globals);
    const ModuleStateWords values = EffectModule::GetValues (state);
    // Starting at the knob's value spares the first calls a glide from an older gain.
    state.smoothedGain = values.GetFloat (Reverb2Words::gain);

    bool made = true;
    for (int i = 0; i < Reverb2State::diffusionCount; ++i)
    {
        const int length = FittedLength (diffusionSpecs[i].length, longestDiffusion);
        // Make stands left of `&&`, so it still runs after an earlier refusal and every line ends
        // up with fresh fields.
        made = state.diffusion[i].Make (state, diffusionSpecs[i].gain, length, length) && made;
    }
    for (int i = 0; i < Reverb2State::combCount; ++i)
    {
        const int length = FittedLength (combSpecs[i].length, longestComb);
        made = state.combs[i].Make (state, combSpecs[i].gain, length, length) && made;
    }
    // The pre-delay grows and shrinks with its knob: it owns its longest length from the start.
    made = state.preDelay.Make (state, 0.0f, PreDelayLength (values.GetFloat (Reverb2Words::predelayTime)), maxPreDelay) && made;
    if (! made)
    {
        ReleaseLines (state);
        return -1;
    }

    state.decay = values.GetFloat (Reverb2Words::decay);
    state.damping = values.GetFloat (Reverb2Words::damping);
    state.bandwidth = values.GetFloat (Reverb2Words::bandwidth);
    state.bandLimit = state.leftDamping = state.rightDamping = 0.0f;
    state.ready = true;
    return 0;
}

void Reverb2Module::Release (ModuleSlot& instance) noexcept
{
    ReleaseLines (StateOf (instance));
}

void Reverb2Module::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                   int frameCount) noexcept
{
    Reverb2State& state = StateOf (instance);
    const EffectOutputPair out = EffectMemory::GetOutputsIfReady (state, state.ready, noOutputs, inputs, frameCount);
    if (out.IsEmpty())
        return;

    const ModuleStateWords values = EffectModule::GetValues (state);
    state.damping = values.GetFloat (Reverb2Words::damping);
    state.bandwidth = values.GetFloat (Reverb2Words::bandwidth);
    state.decay = values.GetFloat (Reverb2Words::decay);
    state.smoothedGain += (values.GetFloat (Reverb2Words::gain) - state.smoothedGain) * gainSmoothing;
    state.preDelay.Resize (PreDelayLength (values.GetFloat (Reverb2Words::predelayTime)));
    const float feedback = values.GetFloat (Reverb2Words::predelayFeedback);
    const float feedForward = values.GetFloat (Reverb2Words::predelayFeedForward);

    Reverb2Line* const d = state.diffusion;
    const float bw = state.bandwidth;
    const float decay = state.decay;
    const float gain = state.smoothedGain;
    // Only whole groups are run, so `frameCount` is expected to be a multiple of four.
    for (int n = 0; n + lanes <= frameCount; n += lanes)
    {
        float x[lanes];
        for (int k = 0; k < lanes; ++k)
        {
            // The group receives the filter's state from before each update, one sample late; with
            // a bandwidth of 1 the mono mix passes otherwise unchanged. All four input frames are
            // read here, before the group's outputs are written.
            x[k] = state.bandLimit;
            state.bandLimit = bw * (inputs.left[n + k] + inputs.right[n + k]) * 0.5f + (1.0f - bw) * state.bandLimit;
        }
        state.preDelay.PreDelay (x, feedback, feedForward);

        float c[lanes] {}, y[lanes];
        // Each comb gets the same `x`, which Comb leaves untouched, and their outputs are summed
        // in `c`.
        for (int comb = Reverb2State::combCount - 1; comb >= 0; --comb)
        {
            state.combs[comb].Comb (x, y);
            for (int k = 0; k < lanes; ++k)
                c[k] += y[k];
        }
        for (int line = d0; line <= d3; ++line)
            d[line].Diffuse (c);

        // Left half of the tank, fed back from the right half's last delay.
        float t[lanes];
        // The right half runs later in this pass, so its feedback is derived from what d10 already
        // stores. d11 then delays it, which is d11's only run for this group.
        d[d10].Peek (t);
        d[d11].Diffuse (t);
        float a[lanes];
        for (int k = 0; k < lanes; ++k)
            a[k] = c[k] + decay * t[k];
        d[d4].Diffuse (a);
        d[d5].Diffuse (a);
        Damp (a, state.leftDamping, state.damping);
        // Decay also applies where each half takes in the other, so a full trip round the tank
        // meets it four times: 0.5 leaves 0.0625, before damping.
        Scale (a, decay);
        d[d6].Diffuse (a);
        d[d7].Diffuse (a);

        // Right half, fed from the left half's last delay.
        for (int k = 0; k < lanes; ++k)
            a[k] = c[k] + decay * a[k];
        d[d8].Diffuse (a);
        d[d9].Diffuse (a);
        Damp (a, state.rightDamping, state.damping);
        Scale (a, decay);
        // The call is needed for what it writes into d10; its output in `a` is not used, as the
        // next group reaches d11 through Peek.
        d[d10].Diffuse (a);

        for (int k = 0; k < lanes; ++k)
        {
            // The two sums mirror each other: left adds taps from the right half, except d10's,
            // and subtracts those of the left half, while right does the reverse with d6 as the
            // exception. A tap has to stay within its line's length or it wraps round to newer
            // samples; the longest, 5374, fits d5's 6596.
            const float left = d[d9].Tap (394, k) + d[d9].Tap (4407, k) - d[d10].Tap (2835, k) + d[d11].Tap (2958, k)
                             - d[d5].Tap (2949, k) - d[d6].Tap (277, k) - d[d7].Tap (1580, k);
            const float right = d[d5].Tap (523, k) + d[d5].Tap (5374, k) - d[d6].Tap (1820, k) + d[d7].Tap (3961, k)
                              - d[d9].Tap (3128, k) - d[d10].Tap (496, k) - d[d11].Tap (179, k);
            out.left[n + k] = DenormalGuard (left * gain);
            out.right[n + k] = DenormalGuard (right * gain);
        }
    }
}

} // namespace NORVELL_VEXEL

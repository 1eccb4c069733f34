/*
 * Runs a delay line whose length is swept by a sine, with filtered and limited feedback. Init
 * takes the buffer and sets the starting delay from the value words, so these must be filled
 * before it runs; ProcessEffect then works block by block on the shared state, and Release returns
 * the buffer. The write index runs downwards, so a sample written d steps ago lies d places above
 * it.
 */
#include "MDADubDelayModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "MDADubDelayWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using Module = MDADubDelayModule;
constexpr int ringFrames = Module::lastPosition + 1;
constexpr float twoPi = VoiceDsp::twoPi;
constexpr float depthScale = 0.049f;
constexpr float glide = 0.01f;
constexpr float clearLevel = 1e-10f;

MDADubDelayState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDADubDelayState&> (instance); }
} // namespace

ModuleKindFunctions MDADubDelayModule::GetFunctions() noexcept
{
    MDADubDelayState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (MDADubDelayState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDADubDelayModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDADubDelayState& state = StateOf (instance);
    // A repeated Init hands back the buffer it already holds before the pointer is overwritten
    // below.
    EffectMemory::FreeFloats (state, state.buffer, bufferFloats);
    state.Attach (record, voice, kind, &globals);
    state.writeIndex = 0;
    // The delay starts at its time (the LFO at its phase 0), not gliding up from none.
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float time = values.GetFloat (MDADubDelayWords::delayTime) * EffectMemory::GetSampleRate (state);
    // Matches the target ProcessEffect computes at phase 0, where the sine is 0: a time of 1000
    // samples at depth 1 gives 1000 - 49 = 951.
    state.delay = std::clamp ((double) (time - values.GetFloat (MDADubDelayWords::lfoDepth) * depthScale * time), 0.0,
                              (double) (ringFrames - 2));
    state.phase = 0.0f;
    state.tone = 0.0f;
    state.envelope = 0.0f;
    state.buffer = EffectMemory::AllocateFloats (state, bufferFloats);
    return state.buffer != nullptr ? 0 : -1;
}

void MDADubDelayModule::Release (ModuleSlot& instance) noexcept
{
    MDADubDelayState& state = StateOf (instance);
    EffectMemory::FreeFloats (state, state.buffer, bufferFloats);
}

void MDADubDelayModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                       int frameCount) noexcept
{
    MDADubDelayState& state = StateOf (instance);
    if (state.buffer == nullptr)
    {
        EffectMemory::PassThrough (state, inputs.left, inputs.right, frameCount);
        return;
    }
    const EffectOutputPair out = EffectModule::GetWritableOutputs (state);
    if (out.IsEmpty())
        return;

    using namespace MDADubDelayWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float rate = EffectMemory::GetSampleRate (state);
    const float o = values.GetFloat (delayTime) * rate;
    const float w = values.GetFloat (lfoDepth) * depthScale * o;
    const float s = std::sin (state.phase);
    // Once a block, at the rate its knob shows.
    state.phase += twoPi * (float) frameCount * values.GetFloat (lfoRate) / rate;
    if (state.phase > twoPi)
        state.phase -= twoPi;
    // The negated test also catches a phase that is not a number, and one still past 2 pi after
    // the single subtraction.
    if (! (state.phase >= 0.0f && state.phase <= twoPi))
        state.phase = 0.0f;
    const double target = state.delay + glide * ((double) (o - w - w * s) - state.delay);
    // The glide factor applies twice, so each sample covers 0.0001 of the distance measured at the
    // block's start: 1000 samples away gives steps of 0.1.
    const double step = glide * (target - state.delay);

    const float fb = values.GetFloat (feedback);
    const float pole = values.GetFloat (toneCoefficient);
    const float release = values.GetFloat (feedbackLimit);
    const float low = values.GetFloat (toneLow);
    const float high = values.GetFloat (toneHigh);
    const float mix = values.GetFloat (dryWet);
    const float gain = values.GetFloat (outGain);
    // At mix 0.5 and gain 1 dry is 1.5 and wet 0.75; at either end of the mix one of the two is 0.
    const float dry = (1.0f - mix * mix) * 2.0f * gain;
    const float wet = (1.0f - (1.0f - mix) * (1.0f - mix)) * gain;
    float* buffer = state.buffer;

    for (int i = 0; i < frameCount; ++i)
    {
        // The delay stays at most ringFrames - 2, so one subtraction is enough to bring the read
        // index back into the ring.
        state.delay = std::clamp (state.delay + step, 0.0, (double) (ringFrames - 2));
        state.writeIndex = state.writeIndex > 0 ? state.writeIndex - 1 : Module::lastPosition;
        const float position = (float) state.writeIndex + state.delay;
        int i0 = (int) position;
        const float t = position - (float) i0;
        if (i0 >= ringFrames)
            i0 -= ringFrames;
        const int i1 = i0 + 1 < ringFrames ? i0 + 1 : 0;
        const float e = buffer[i0] + (buffer[i1] - buffer[i0]) * t;

        state.envelope *= release;
        const float inLeft = inputs.left[i];
        const float inRight = inputs.right[i];
        // The left input alone feeds the delay; the right one reaches the output as dry signal.
        const float f = e * fb + inLeft;
        state.tone = (state.tone - f) * pole + f;
        // low scales the unfiltered signal, high the low-passed one; a negative high subtracts the
        // lows and brightens the repeats.
        float g = f * low + state.tone * high;
        const float level = std::fabs (g);
        if (level > state.envelope)
            state.envelope = level;
        // The envelope is at least |g| here, so the division keeps the stored sample within -1 to
        // 1: a first peak of 2 is stored as 1.
        if (state.envelope > 1.0f)
            g /= state.envelope;
        buffer[state.writeIndex] = g;

        out.left[i] = inLeft * dry + e * wet;
        out.right[i] = inRight * dry + e * wet;
    }
    if (std::fabs (state.tone) < clearLevel)
        state.tone = state.envelope = 0.0f;
}

} // namespace NORVELL_VEXEL

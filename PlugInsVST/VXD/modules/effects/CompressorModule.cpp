#include "CompressorModule.h"

#include "CompressorWords.h"
#include "EffectModule.h"

#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = EffectModule::blockFrames;
constexpr float smoothing = 0.25f;
/** Shorter times than this would make the envelope step past its target. */
constexpr float shortestTime = 1e-5f;
/** The handlers give 1 to 20; a record cannot make the ratio reach zero. */
constexpr float maxRatio = 1000.0f;

CompressorState& StateOf (ModuleSlot& instance) noexcept { return static_cast<CompressorState&> (instance); }
} // namespace

ModuleKindFunctions CompressorModule::GetFunctions() noexcept
{
    CompressorState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (CompressorState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int CompressorModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    CompressorState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The smoothed values start where the knobs stand: a first hit is compressed as the next ones.
    const ModuleStateWords values = EffectModule::GetValues (state);
    state.ratio = std::clamp (values.GetFloat (CompressorWords::ratio), 1.0f, maxRatio);
    state.threshold = values.GetFloat (CompressorWords::threshold);
    state.inputGain = values.GetFloat (CompressorWords::inGain);
    state.outputGain = values.GetFloat (CompressorWords::outGain);
    state.envelope = 0.0f;
    state.level = silenceDecibels;
    return 0;
}

void CompressorModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int) noexcept
{
    CompressorState& state = StateOf (instance);
    float* out[2] = { EffectModule::GetWritableOutput (state, 0), EffectModule::GetWritableOutput (state, 1) };
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float threshold = values.GetFloat (CompressorWords::threshold);
    const float inputGain = values.GetFloat (CompressorWords::inGain);
    const float outputGain = values.GetFloat (CompressorWords::outGain);
    const float period = state.globals != nullptr ? state.globals->sampleRateReciprocal : 1.0f / 44100.0f;

    state.ratio += (std::clamp (values.GetFloat (CompressorWords::ratio), 1.0f, maxRatio) - state.ratio) * smoothing;
    state.threshold += (threshold - state.threshold) * smoothing;
    const float attack = std::exp (-period / std::max (shortestTime, values.GetFloat (CompressorWords::attack)));
    const float release = std::exp (-period / std::max (shortestTime, values.GetFloat (CompressorWords::release)));

    float left[frames], right[frames];
    std::copy (inputs.left, inputs.left + frames, left);
    std::copy (inputs.right, inputs.right + frames, right);

    // Silence on a closed envelope stays silence: only the gains glide on.
    if (state.envelope == 0.0f && SilenceScan::IsZero (left, frames) && SilenceScan::IsZero (right, frames))
    {
        for (int i = 0; i < frames; ++i)
        {
            state.inputGain += (inputGain - state.inputGain) * smoothing;
            state.outputGain += (outputGain - state.outputGain) * smoothing;
        }
        state.level = silenceDecibels;
        for (float* channel : out)
            if (channel != nullptr)
                std::fill (channel, channel + frames, 0.0f);
        return;
    }

    for (int i = 0; i < frames; ++i)
    {
        state.inputGain += (inputGain - state.inputGain) * smoothing;
        state.outputGain += (outputGain - state.outputGain) * smoothing;
        const float h = left[i] * state.inputGain;
        const float q = right[i] * state.inputGain;
        const float magnitude = std::fabs (h) + std::fabs (q);
        state.envelope += (magnitude - state.envelope) * (magnitude >= state.envelope ? 1.0f - attack : 1.0f - release);
        state.level = state.envelope <= silenceEnvelope ? silenceDecibels : 20.0f * std::log10 (state.envelope);

        // Over the threshold the level is pulled down by the ratio, never raised: both
        // sides of the difference take the smoothed threshold, or a threshold on its
        // way down would lift the signal by as much as it still has to travel.
        float gain = state.outputGain;
        if (state.level >= state.threshold)
            gain *= std::pow (10.0f, (state.level - state.threshold) * (1.0f / state.ratio - 1.0f) / 20.0f);
        if (out[0] != nullptr)
            out[0][i] = h * gain;
        if (out[1] != nullptr)
            out[1][i] = q * gain;
    }
    // A broken sample once in the envelope would silence every block after it.
    if (! std::isfinite (state.envelope))
        state.envelope = 0.0f;
}

} // namespace NORVELL_VEXEL

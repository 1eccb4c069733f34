/*
 * Low-passes the sum of both channels, derives a sub signal from that band, low-passes it again
 * and adds it to the dry channels. ProcessEffect refreshes the coefficients when one of the four
 * values differs from its cached copy, then either takes a short path for silence or runs the
 * sample loop. Filters, divider signs, envelope and oscillator phase carry over between blocks.
 * The short path depends on the clean-up after the loop, which brings fading filter stages to an
 * exact zero.
 */
#include "MDASubBassModule.h"

#include "EffectModule.h"
#include "MDASubBassWords.h"

#include "VXD/modules/SilenceScan.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = EffectModule::blockFrames;
constexpr float quietStage = 1e-10f;
constexpr float oscillatorTurn = 6.283185f;

MDASubBassState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDASubBassState&> (instance); }

// Comparing with exact zero works because ProcessEffect clears tiny stages after its loop. The
// envelope counts only in key oscillator mode, as the other modes do not read it.
bool IsAtRest (const MDASubBassState& s) noexcept
{
    return (s.mode != MDASubBassModule::keyOscillatorMode || s.envelope == 0.0f) && s.filters[0] == 0.0f && s.filters[1] == 0.0f && s.filters[2] == 0.0f && s.filters[3] == 0.0f;
}
} // namespace

ModuleKindFunctions MDASubBassModule::GetFunctions() noexcept
{
    MDASubBassState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDASubBassState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDASubBassModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDASubBassState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    state.cachedType = defaults[0];
    state.cachedTune = defaults[1];
    state.cachedThreshold = defaults[2];
    state.cachedRelease = defaults[3];
    std::fill (std::begin (state.filters), std::end (state.filters), 0.0f);
    state.envelope = 0.0f;
    state.oscillatorPhase = 0.0f;
    // Also sets the two divider signs, which Init does not touch itself.
    UpdateCoefficients (state);
    return 0;
}

void MDASubBassModule::UpdateCoefficients (MDASubBassState& s) noexcept
{
    // Splits the type at 2/7, 4/7 and 6/7: 0.2 gives mode 0, 0.5 gives 1, 0.7 gives 2 and 0.9
    // gives 3.
    s.mode = std::clamp ((int) (std::clamp (s.cachedType, 0.0f, 1.0f) * 3.5f), 0, keyOscillatorMode);
    // The key oscillator spends the tune on its pitch, so its filters get a fixed coefficient. In
    // the other modes the tune moves the filters: 0 gives 0.001, 1 gives 0.1.
    s.filterIn = s.mode == keyOscillatorMode ? 0.018f : std::pow (10.0f, 2.0f * s.cachedTune - 3.0f);
    // Input and feedback shares stay between 0 and 1 and add up to 1, which keeps the one-pole
    // stages from growing.
    s.filterIn = std::clamp (s.filterIn, 0.0f, 1.0f);
    s.filterOut = 1.0f - s.filterIn;
    s.thresholdLevel = std::pow (10.0f, 3.0f * s.cachedThreshold - 3.0f);
    s.decay = 1.0f - std::pow (10.0f, -2.0f - 3.0f * s.cachedRelease);
    // Radians per sample, not scaled by the sample rate: a tune of 0.6 gives about 0.0115.
    s.oscillatorStep = 0.456159f * std::pow (10.0f, 1.5f * s.cachedTune - 2.5f);
    // Any change of a value restarts the octave divider from this state.
    s.phaseSign = 1.0f;
    s.octaveSign = 1.0f;
}

void MDASubBassModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int) noexcept
{
    MDASubBassState& s = StateOf (instance);
    const ModuleStateWords values = EffectModule::GetValues (s);
    const float type = values.GetFloat (MDASubBassWords::type);
    const float tune = values.GetFloat (MDASubBassWords::tune);
    const float threshold = values.GetFloat (MDASubBassWords::threshold);
    const float release = values.GetFloat (MDASubBassWords::release);
    if (type != s.cachedType || tune != s.cachedTune || threshold != s.cachedThreshold || release != s.cachedRelease)
    {
        s.cachedType = type;
        s.cachedTune = tune;
        s.cachedThreshold = threshold;
        s.cachedRelease = release;
        UpdateCoefficients (s);
    }

    float* out[2] = { EffectModule::GetWritableOutput (s, 0), EffectModule::GetWritableOutput (s, 1) };
    float left[frames], right[frames];
    std::copy (inputs.left, inputs.left + frames, left);
    std::copy (inputs.right, inputs.right + frames, right);

    // The states must be at rest too, or the tail of the filters would be cut off when the input
    // stops.
    if (IsAtRest (s) && SilenceScan::IsZero (left, frames) && SilenceScan::IsZero (right, frames))
    {
        // Nothing to add to silence; the key oscillator keeps turning.
        if (s.mode == keyOscillatorMode)
            for (int i = 0; i < frames; ++i)
                s.oscillatorPhase = std::fmod (s.oscillatorPhase + s.oscillatorStep, oscillatorTurn);
    }
    else
    {
        float* f = s.filters;
        const float fi = s.filterIn;
        const float fo = s.filterOut;
        for (int i = 0; i < frames; ++i)
        {
            f[0] = (left[i] + right[i]) * fi + fo * f[0];
            f[1] = fo * f[1] + fi * f[0];
            // Between the two thresholds the sign is 0, so small ripples around zero do not flip
            // the divider.
            const float sign = f[1] > s.thresholdLevel ? 1.0f : (f[1] < -s.thresholdLevel ? -1.0f : 0.0f);
            if (sign * s.phaseSign < 0.0f)
            {
                // Flips on each swing past the opposite threshold, but the octave sign turns only
                // on the downward ones. That is once per period of the band, so the octave sign
                // needs two periods to repeat: half the frequency.
                s.phaseSign = -s.phaseSign;
                if (s.phaseSign < 0.0f)
                    s.octaveSign = -s.octaveSign;
            }
            float sub;
            switch (s.mode)
            {
                case keyOscillatorMode:
                    // The band reopens the envelope fully whenever it passes the positive
                    // threshold; otherwise the envelope fades by the release.
                    s.envelope = f[1] > s.thresholdLevel ? 1.0f : s.envelope * s.decay;
                    sub = std::sin (s.oscillatorPhase) * s.envelope;
                    // Kept within one turn so that the phase does not grow and lose precision.
                    s.oscillatorPhase = std::fmod (s.oscillatorPhase + s.oscillatorStep, oscillatorTurn);
                    break;
                case 2: sub = f[1] * s.octaveSign * 2.0f; break;
                case 1: sub = sign * s.octaveSign; break;
                default: sub = sign; break;
            }
            // Rounds off the hard edges that the sign and divider modes produce, with the same
            // coefficient as the input filter.
            f[2] = sub * fi + fo * f[2];
            f[3] = fo * f[3] + fi * f[2];
            left[i] = left[i] * dry + f[3] * wet;
            right[i] = right[i] * dry + f[3] * wet;
        }
        // A one-pole stage fades without reaching zero soon; clearing it lets IsAtRest succeed. A
        // stage that is not finite would otherwise feed itself for good.
        for (float& stage : s.filters)
            if (std::fabs (stage) < quietStage || ! std::isfinite (stage))
                stage = 0.0f;
    }
    if (out[0] != nullptr)
        std::copy (left, left + frames, out[0]);
    if (out[1] != nullptr)
        std::copy (right, right + frames, out[1]);
}

} // namespace NORVELL_VEXEL

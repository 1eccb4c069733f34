/*
 * Distorts a stereo block in one of four modes: two tone-shaping stages, an oversampled tube stage
 * and a plain saturator with a low-pass. Both the voice and the effect entry end in ProcessEffect,
 * which smooths the output gain, copies the input, and either writes silence or runs the chosen
 * stage. The filter histories in DistortionState carry over between blocks. Init has to run first,
 * as it clears them and derives the tube filters' coefficients.
 */
#include "DistortionModule.h"

#include "DistortionWords.h"
#include "EffectMemory.h"
#include "EffectModule.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = EffectModule::blockFrames;
constexpr int oversampled = TwiceOversamplingFilters::oversampledFrames;
// The share of the remaining distance covered per block: a step from 0 to 1 goes 0.25, 0.4375,
// 0.578 and so on.
constexpr float gainSmoothing = 0.25f;
/** Mode 1's stage clips its upper half at this level. */
constexpr float upperClip = 0.7f;
constexpr double pi = 3.14159265358979323846;
/** The plain-rate low-pass sits at 19 kHz, and never above 0.45 of the rate
    (the bilinear form turns unstable past half the rate). */
constexpr double plainCutoffHz = 19000.0;
// Takes hold at sample rates below about 42.2 kHz (19000 / 0.45).
constexpr double plainCutoffLimit = 0.45;

/** Below this a stage has died away (about -400 dB). */
constexpr float quietState = 1e-20f;

// The values are those of the function word, so their order must stay as stored settings have it.
enum Mode
{
    toneSoft = 0,
    toneClip = 1,
    tube = 2,
    plain = 3
};

DistortionState& StateOf (ModuleSlot& instance) noexcept { return static_cast<DistortionState&> (instance); }

/** The positive half saturated, the negative half passed. */
inline float HalfSoftClip (float u) noexcept { return u >= 0.0f ? TanhSoftClip (u) : u; }

// k holds b0, b1, b2, a1, a2, already divided by a0, with the feedback terms subtracted. The older
// history slots must be filled before the newer ones are overwritten.
inline float Biquad (const float* k, BiquadHistory& h, float x) noexcept
{
    const float y = DenormalGuard (k[0] * x + k[1] * h.x1 + k[2] * h.x2 - k[3] * h.y1 - k[4] * h.y2);
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

/** True when the mode's state has died away below `floor`: silence in then
    gives silence out. (The guarded biquads can hold a tiny cycle near zero
    for ever; below the floor it is inaudible and is cleared.) */
bool IsAtRest (const DistortionState& s, int mode, float floor) noexcept
{
    // The negated comparison makes a value that is not a number count as not quiet.
    auto quiet = [floor] (std::initializer_list<float> values) {
        for (float v : values)
            if (! (std::fabs (v) <= floor))
                return false;
        return true;
    };
    // Looks at the active mode's state alone; what another mode left behind does not hold up the
    // silence.
    switch (mode)
    {
        case toneSoft:
        case toneClip:
            return quiet ({ s.low[0], s.low[1], s.previousLow[0], s.previousLow[1] });
        case tube:
            for (int c = 0; c < 2; ++c)
            {
                const OversamplingFilterState& up = s.up[c];
                const OversamplingFilterState& down = s.down[c];
                const BiquadHistory& high = s.sections[c][0];
                const BiquadHistory& low = s.sections[c][1];
                if (! quiet ({ up.x1, up.x2, up.y1, up.y2, down.x1, down.x2, down.y1, down.y2, high.x1, high.x2, high.y1, high.y2,
                               low.x1, low.x2, low.y1, low.y2 }))
                    return false;
            }
            return true;
        default:
            return quiet ({ s.plainPrevious[0], s.plainPrevious[1], s.plainLow[0], s.plainLow[1] });
    }
}

// Clears the stages of all modes, so a mode chosen after a silence starts without an old tail.
void ClearStages (DistortionState& s) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        s.low[c] = s.previousLow[c] = s.plainPrevious[c] = s.plainLow[c] = 0.0f;
        s.sections[c][0] = s.sections[c][1] = {};
        s.up[c].Clear();
        s.down[c].Clear();
    }
}

/** Mode 1's stage: its upper half clipped at 0.7; its lower half, which the
    drive raises by up to 48 dB, saturated softly at `lower`. */
inline float ClipStage (float v, float lower) noexcept
{
    // Both halves give 0 at v = 0, so the curve has no jump there. `lower` must not be zero, which
    // ToneStage ensures.
    return v >= 0.0f ? std::min (upperClip, v) : -lower * TanhSoftClip (-v / lower);
}

void ToneStage (DistortionState& s, int mode, float drive, float rate, const float* const* in, float* const* out) noexcept
{
    const bool soft = mode == toneSoft;
    // A one-pole coefficient whose exponent goes with 1 / rate, so the corner stays at the same
    // frequency at any sample rate. At 44100 Hz it is about 0.11 in mode 0; in mode 1 it is nearly
    // 0, so there the low part all but equals the input.
    const float a = soft ? std::pow (900.0f, -14400.0f / rate) : std::pow (8000.0f, -128000.0f / rate);
    // The stage's drive gain: from 0.02 to 0.17 in mode 0 and from 0.015 to about 76.8 in mode 1
    // as the drive goes from 0 to 1. Dividing the output by its square root takes back part of
    // that rise.
    const float k = soft ? 0.15f * drive + 0.02f : 0.3f * std::pow (4.0f * drive, 4.0f) + 0.015f;
    const float outputGain = 0.5f * s.smoothedGain / std::sqrt (k);
    // Mode 1 gives its stage's departure from where it rests (silence gives
    // silence), and its lower half ends where the output reaches full scale at
    // an output gain of 0 dB, whatever the drive.
    const float rest = std::min (upperClip, 10.0f * drive);
    // The lower half ends at -lower - rest = -20 sqrt(k); times 0.1 and outputGain that is
    // -smoothedGain, for any k. As k is at least 0.015 and rest at most 0.7, `lower` stays above
    // 1.7.
    const float lower = 20.0f * std::sqrt (k) - rest;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const float x = in[c][i];
            // Saved before low is updated: the shaping below adds half of the change since the
            // last sample to the new low value.
            s.previousLow[c] = s.low[c];
            s.low[c] = a * s.low[c] + 0.1f * x * (1.0f - a);
            const float high = 0.1f * x - s.low[c];
            const float shaped = 6000.0f * k * (1.5f * s.low[c] - 0.5f * s.previousLow[c]);
            const float stage = soft ? 1.1f * high + TanhSoftClip (0.5f * shaped)
                                     : 0.4f * high + ClipStage (shaped + 10.0f * drive, lower) - rest;
            out[c][i] = stage * 0.1f * outputGain;
        }
}

void TubeStage (DistortionState& s, float drive, const float* const* in, float* const* out) noexcept
{
    // Full drive lifts the input by 40 dB while the output drops by about 19 dB (a factor of 9),
    // so more drive still sounds louder at low levels.
    const float inputGain = std::pow (100.0f, drive);
    const float outputGain = s.smoothedGain / std::pow (9.0f, drive);
    float up[oversampled];
    for (int c = 0; c < 2; ++c)
    {
        TwiceOversamplingFilters::Upsample2MonoHold (in[c], up, s.up[c], inputGain * 0.1f);
        for (float& u : up)
        {
            // The one-sided clip shifts the signal's mean, so the high-pass comes after it to take
            // the offset out. The last soft clip follows the filters because their output can
            // overshoot again.
            u = 10.0f * HalfSoftClip (u);
            u = Biquad (s.highPass, s.sections[c][0], u);
            u = Biquad (s.lowPass, s.sections[c][1], u);
            u = TanhSoftClip (u);
        }
        TwiceOversamplingFilters::Downsample2Mono (up, out[c], s.down[c], outputGain);
    }
}

void PlainStage (DistortionState& s, float drive, float rate, const float* const* in, float* const* out) noexcept
{
    const float inputGain = std::pow (100.0f, drive);
    const float outputGain = s.smoothedGain / std::pow (9.0f, drive);
    // A one-pole low-pass in bilinear form with unity gain at 0 Hz. At 44100 Hz k is about 4.53,
    // forward 0.819 and back 0.638.
    const float k = (float) std::tan (std::min (pi * plainCutoffHz / (double) rate, pi * plainCutoffLimit));
    const float forward = k / (k + 1.0f);
    const float back = (k - 1.0f) / (k + 1.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const float x = in[c][i] * inputGain * 0.1f;
            const float shaped = 10.0f * HalfSoftClip (x);
            const float low = (shaped + s.plainPrevious[c]) * forward - s.plainLow[c] * back;
            // The history holds the saturated value, which is the filter's input, not the raw
            // sample.
            s.plainPrevious[c] = shaped;
            s.plainLow[c] = low;
            out[c][i] = TanhSoftClip (low) * outputGain;
        }
}
} // namespace

ModuleKindFunctions DistortionModule::GetFunctions() noexcept
{
    DistortionState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (DistortionState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

void DistortionModule::DeriveTubeCoefficients (double rate, float (&highPass)[5], float (&lowPass)[5]) noexcept
{
    struct Section
    {
        double hz, q;
        bool high;
        float* out;
    };
    // Both sections share the denominator formula and differ only in the numerator: edge serves as
    // b0 and b2, middle as b1. Dividing by a0 here gives the order and signs that Biquad expects.
    for (const Section& section : { Section { highPassHz, highPassQ, true, highPass }, Section { lowPassHz, lowPassQ, false, lowPass } })
    {
        const double w0 = 2.0 * pi * section.hz / rate;
        const double cosine = std::cos (w0);
        const double alpha = std::sin (w0) / (2.0 * section.q);
        const double a0 = 1.0 + alpha;
        const double edge = section.high ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0;
        const double middle = section.high ? -(1.0 + cosine) : 1.0 - cosine;
        const float set[5] = { (float) (edge / a0), (float) (middle / a0), (float) (edge / a0), (float) (-2.0 * cosine / a0),
                               (float) ((1.0 - alpha) / a0) };
        TwiceOversamplingFilters::CopyCoefficients5 (set, section.out);
    }
}

int DistortionModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    DistortionState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The output gain starts where its knob stands.
    state.smoothedGain = EffectModule::GetValues (state).GetFloat (DistortionWords::outGain);
    ClearStages (state);
    // A rate of zero or less falls back to 44100, as the derivation divides by it. The tube
    // coefficients are set only here, whereas the other modes work from the rate on each block.
    DeriveTubeCoefficients (globals.sampleRate > 0.0f ? globals.sampleRate : 44100.0, state.highPass, state.lowPass);
    return 0;
}

// Works on a whole block of `frames` samples whatever count is passed.
void DistortionModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int) noexcept
{
    DistortionState& state = StateOf (instance);
    float* out[2] = { EffectModule::GetWritableOutput (state, 0), EffectModule::GetWritableOutput (state, 1) };
    // Both outputs are required, since the stages write to them without a check of their own.
    if (out[0] == nullptr || out[1] == nullptr)
    {
        EffectModule::RaiseFatal (state, missingOutput);
        return;
    }
    const ModuleStateWords values = EffectModule::GetValues (state);
    // An out-of-range function word is pulled to the nearest mode: 7 plays as plain, -1 as
    // toneSoft.
    const int mode = std::clamp (values.GetInt (DistortionWords::function), (int) toneSoft, (int) plain);
    const float drive = values.GetFloat (DistortionWords::drive);
    const float rate = EffectMemory::GetSampleRate (state);
    // Done before the silence check, so the gain keeps moving toward its knob during silence.
    state.smoothedGain += (values.GetFloat (DistortionWords::outGain) - state.smoothedGain) * gainSmoothing;

    // The input may be the output buffer itself: each stage reads a copy.
    float left[frames], right[frames];
    std::copy (inputs.left, inputs.left + frames, left);
    std::copy (inputs.right, inputs.right + frames, right);
    const float* in[2] = { left, right };

    // Silent input is not enough: the stage keeps running until its filters have rung out, or the
    // tail would be cut off.
    if (SilenceScan::IsZero (left, frames) && SilenceScan::IsZero (right, frames) && IsAtRest (state, mode, quietState))
    {
        ClearStages (state);
        std::fill (out[0], out[0] + frames, 0.0f);
        std::fill (out[1], out[1] + frames, 0.0f);
        return;
    }
    switch (mode)
    {
        case toneSoft:
        case toneClip: ToneStage (state, mode, drive, rate, in, out); return;
        case tube: TubeStage (state, drive, in, out); return;
        default: PlainStage (state, drive, rate, in, out); return;
    }
}

void DistortionModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    EffectModule::ProcessVoicePath (instance, firstConnection, sources, inputCounts, &ProcessEffect, true);
}

} // namespace NORVELL_VEXEL

/*
 * Runs a voice filter one block at a time and derives its settings from the state words. Process
 * gathers the modulation sums, refreshes the gains, smooths cutoff and resonance, adds drift and
 * detune, and hands the result as a FilterBlock to one of three forms: biquads, oversampled ladder
 * or light ladder. FilterState carries delay values and ramp starts from block to block, so Init
 * has to run before the first Process. The two ladders share the stage values but keep separate
 * coefficient histories. The model functions work on the state words alone, which lets parameter
 * code call them without a running voice.
 */
#include "FilterModule.h"

#include "FilterCutoffLaws.h"
#include "FilterWords.h"
#include "LadderMath.h"

#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceDsp.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = PortBuffer::blockFrames;
constexpr float fallbackRate = 44100.0f;
constexpr int lightModel = 0;
constexpr int biquadType = 7;

// Once per block.
constexpr float cutoffSmoothing = 0.04036965f;
// The glides are the share of the distance covered in one block, as is cutoffSmoothing. For a jump
// from 1000 to 2000 Hz, cutoffSmoothing moves about 40 Hz in the first block, while a glide of
// 0.96 moves 960 Hz. The slow stage therefore sets the response to the cutoff parameter, and
// modulation passes almost at once.
constexpr float followerGlide = 0.96f;
constexpr float modulationGlide = 0.95f;
constexpr float resonanceSmoothing = 0.9443697f;
constexpr float modulationSemitones = 192.0f;
constexpr float resonanceModulationScale = 4.0f;
constexpr float minimumResonance = 0.001f;
constexpr float driftRate = 0.04f;       // Hz
constexpr float driftPhaseDepth = 0.2f;  // Hz per radian
// 2 to the power of -31, the factor that maps the signed 32-bit range onto -1 to 1.
constexpr float noiseScale = 4.656613e-10f;
constexpr float lowestCutoff = 5.0f;

/** Drift depth, resonance ceiling, output gain, the compensation polynomial
    (l e^4 + h e^3 + g e^2 + w e + A) and the cutoff range of the oversampled ladder. */
struct ModelConstants
{
    float drift, ceiling, outputGain, a, w, g, h, l, lowest, highest;
};

// The light ladder and the biquads do not receive this struct. For them only drift and ceiling
// matter, which Process applies before it picks a form.
ModelConstants ConstantsOf (int model, int type) noexcept
{
    switch (model)
    {
        case 1:
            return type == 4 ? ModelConstants { 0.5f, 2.4f, 0.7f, 3.5998f, 1e-4f, -6e-9f, 0.0f, 0.0f, 8.0f, 16870.0f }
                             : ModelConstants { 0.5f, 2.4f, 0.5f, 3.999f, 3.6078e-5f, -8.6346e-10f, 1.90062e-14f,
                                                -1.614492e-17f, 8.0f, 16870.0f };
        case 2:
            return type == 4 ? ModelConstants { 2.0f, 1.85f, 0.55f, 3.5998f, 1e-4f, -6e-9f, 0.0f, 0.0f, 20.0f, 20500.0f }
                             : ModelConstants { 2.0f, 1.85f, 0.55f, 1.9995f, 1.8039e-5f, -4.3173e-10f, 9.5031e-15f,
                                                -2.7246e-19f, 20.0f, 20500.0f };
        case 3:
            return { 0.0f, 2.85f, 1.0f, 1.9995f, 1.8039e-5f, -4.3173e-10f, 9.5031e-15f, -3.67246e-18f, 20.0f, 21000.0f };
        case 7:
            return { 0.0f, 2.05f, 1.3f, 1.9995f, 1.8039e-5f, -4.3173e-10f, 9.5031e-15f, -4.09246e-18f, 10.0f, 21000.0f };
        default:
            // Model 0 and models without constants of their own; the latter run the
            // oversampled ladder within model 3's range.
            return { 0.0f, 2.95f, 0.0124f, -1.3903f, 0.9734f, 0.0927f, -0.1014f, 0.0124f, 20.0f, 21000.0f };
    }
}

struct ModelGains
{
    bool setsInputScale;
    float inputScale;
    float gain;
    float resonance;
};

// Where setsInputScale is false, the stored input scale stays as it is, so a value from
// SetModelDefaults survives for model 7. The resonance returned is already scaled: model 0, type 1
// at a stored 0.5 gives 1.65. A result of 0 still reaches the filter as at least minimumResonance,
// because Process clamps it.
ModelGains GainsOf (int model, int type, int subtype, float resonance) noexcept
{
    switch (model)
    {
        case 0: return { true, 0.01f, 0.5f, (type == 0 ? 2.9f : type == 1 ? 3.3f : 3.2f) * resonance };
        case 1: return { true, 0.02f, 1.7f, (type == 0 ? 1.3f : 2.2f) * resonance };
        case 2:
            if (type == 0)
                return { true, 0.04f, 1.6f, 1.8f * resonance };
            if (subtype == 0)
                return { true, 0.04f, 1.6f, resonance };
            return { false, 0.0f, 1.6f, 0.0f };
        case 3: return { true, -0.2f, 0.8f, 2.9f * resonance };
        case 7: return { false, 0.0f, 0.5f, (type == 0 || type == 1) ? 2.0f * resonance : 0.01f };
        default: return { true, 0.01f, 1.0f, 0.0f };
    }
}
} // namespace

// Models and types not named here keep their input scale. ComputeModelGains writes the same word
// for model 1 (0.02), so whichever of the two runs last decides its value.
void FilterModule::SetModelDefaults (ModuleStateWords& state) noexcept
{
    const int model = state.GetInt (FilterWords::model);
    const int type = state.GetInt (FilterWords::type);
    if (model == 1)
        state.SetFloat (FilterWords::inputScale, 0.2f);
    else if (model == 7 && (type == 0 || type == 1 || type == 4))
        state.SetFloat (FilterWords::inputScale, 0.1f);
}

float FilterModule::ComputeModelGains (ModuleStateWords& state) noexcept
{
    const ModelGains gains = GainsOf (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                                      state.GetInt (FilterWords::subtype), state.GetFloat (FilterWords::resonance));
    if (gains.setsInputScale)
        state.SetFloat (FilterWords::inputScale, gains.inputScale);
    state.SetFloat (FilterWords::gain, gains.gain);
    // Returned and not stored: the resonance word keeps the user's value. Process calls this for
    // each block it renders, so writing the scaled value back would multiply it again and again.
    return gains.resonance;
}

float FilterModule::GetEffectiveResonance (const ModuleStateWords& state) noexcept
{
    return GainsOf (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                    state.GetInt (FilterWords::subtype), state.GetFloat (FilterWords::resonance)).resonance;
}

void FilterModule::SelectRoutine (ModuleStateWords& state) noexcept
{
    const int model = state.GetInt (FilterWords::model);
    // The type is written before it is read below, so model 3 ends with weight set 1 and its
    // stored type agrees with what Process runs.
    if (model == 3)
        state.SetInt (FilterWords::type, 1);
    const int type = state.GetInt (FilterWords::type);
    const int subtype = state.GetInt (FilterWords::subtype);

    if (model == 2)
    {
        // Model 2 ignores the exact type beyond zero or not: type 0 takes set 0 or 1 by subtype,
        // any other type takes set 4 or 5. Type 3 with subtype 1 thus gives set 5.
        state.SetInt (FilterWords::weightSet, type == 0 ? (subtype == 0 ? 0 : 1) : (subtype == 0 ? 4 : 5));
        return;
    }
    if (type == 0 || type == 7)
        state.SetInt (FilterWords::weightSet, 0);
    else if (type >= 1 && type <= 6)
        state.SetInt (FilterWords::weightSet, type);
}

float FilterModule::ComputeCutoff (const ModuleStateWords& state) noexcept
{
    return FilterCutoffLaws::FilterCutoff (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                                           state.GetFloat (FilterWords::cutoff));
}

const float* FilterModule::GetStageWeights (const ModuleStateWords& state) noexcept
{
    return LadderTapTable::GetRow (state.GetInt (FilterWords::weightSet));
}

namespace
{
// The cast holds only for a slot that really is a FilterState, which is why GetFunctions hands out
// this type's size together with Init and Process.
FilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<FilterState&> (instance); }

float RateOf (const ModuleSlot& instance) noexcept
{
    // The result is always above zero, so the forms can divide by it without a check of their own.
    return instance.globals != nullptr && instance.globals->sampleRate > 0.0f ? instance.globals->sampleRate : fallbackRate;
}

/** What one block of any of the three filter forms reads. */
struct FilterBlock
{
    const float* input;
    float* output;
    const float* weights;
    float cutoff;       // Hz, before each form's own clamp
    float resonance;    // the per-block target D
    // 0 with an audio input. Without one it starts as a flag of 1, which Process replaces by the
    // noise scale once cutoff and resonance are known.
    float selfOscillation;
    // Not yet scaled by the model's drift depth: the ladders add it to their input as noise, while
    // Process scales a copy for cutoff and resonance.
    float drift;        // a, the drift value of the block
    float level;
    float gain;         // the model's input gain
    float unisonDetune; // x 3.5, as every use scales it
    float rate;
};

/** y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 (direct form I). */
struct Biquad
{
    float b0, b1, b2, a1, a2;

    float Run (FilterState::Section& d, float x) const noexcept
    {
        const float y = b0 * x + b1 * d.x1 + b2 * d.x2 - a1 * d.y1 - a2 * d.y2;
        // The older value has to move first; the other way round both delays would hold the same
        // sample.
        d.x2 = d.x1;
        d.x1 = x;
        d.y2 = d.y1;
        d.y1 = y;
        return y;
    }
};

/** Type 7: a broad notch at J, then a resonant peak at the cutoff (unity gain
    far from it). The peak's b2 is (1 - 0.5 k + p) s: written with -p its gain
    at DC would be 0.5 and at Nyquist 1 - p / 2, which a peak filter is not. */
void RunBiquads (FilterState& state, const FilterBlock& block, float notchOffset) noexcept
{
    constexpr float pi = VoiceDsp::pi;
    const float period = 1.0f / block.rate;
    const float h = std::clamp (block.cutoff, 20.0f, 17000.0f);
    // The notch follows the cutoff before its clamp. At a cutoff of 1000 Hz, a notch value of 0
    // puts it at 1300 Hz, 0.5 at 1000 Hz and 1 at 700 Hz.
    const float j = std::clamp (((1.0f - notchOffset - 0.5f) * 0.6f + 1.0f) * block.cutoff, 20.0f, 17000.0f);
    // The 1.2 keeps the divisor below above zero at resonance 0. Resonance 1 gives 26.2.
    const float q = state.smoothedResonance * 25.0f + 1.2f;

    // Takes the place that tan(pi f / rate) has in the usual bilinear-transform design.
    const float k = TanhSoftClip (pi * h * period);
    const float c = k / q;
    const float p = k * k;
    // Scales the coefficients so that the one on y is 1, as Biquad expects. At its centre the
    // peak's gain is 0.5 k / c = q / 2: 13.1 at resonance 1, but 0.6 at resonance 0, where it
    // becomes a slight dip.
    const float s = 1.0f / (1.0f + c + p);
    const Biquad peak { (1.0f + 0.5f * k + p) * s, 2.0f * (p - 1.0f) * s, (1.0f - 0.5f * k + p) * s,
                        2.0f * (p - 1.0f) * s, (1.0f - c + p) * s };

    const float kn = TanhSoftClip (pi * j * period);
    const float cn = kn / q;
    const float pn = kn * kn;
    // The factor 80 stands in the denominator alone, so the gain at the notch's centre is 1/80,
    // about -38 dB. It also makes the notch wide; a higher q narrows it.
    const float sn = 1.0f / (1.0f + 80.0f * cn + pn);
    const Biquad notch { (1.0f + cn + pn) * sn, 2.0f * (pn - 1.0f) * sn, (1.0f - cn + pn) * sn, 2.0f * (pn - 1.0f) * sn,
                         (1.0f - 80.0f * cn + pn) * sn };

    for (int i = 0; i < blockFrames; ++i)
        block.output[i] = peak.Run (state.peak, notch.Run (state.notch, block.input[i]));
}

void RunOversampledLadder (FilterState& state, const FilterBlock& block, const ModelConstants& model, int modelNumber) noexcept
{
    constexpr float twoPi = VoiceDsp::twoPi;
    // The polynomial and the warp below are evaluated inside the model's own range, whatever
    // modulation does to the cutoff.
    const float e = std::clamp (block.cutoff, model.lowest, model.highest);
    // Scales the feedback with the cutoff. For model 3 at 1000 Hz the result is about 2.017,
    // nearly all of it from a and w; the higher terms count towards the top of the range.
    float compensation = (((model.l * e + model.h) * e + model.g) * e + model.w) * e + model.a;
    // Reduces the feedback at low cutoffs: the factor is 0.46 at 20 Hz and reaches 1 at 200 Hz, so
    // there is no step where the branch ends.
    if (modelNumber == 3 && e <= 200.0f)
        compensation *= e * 0.005f * 0.6f + 0.4f;
    const float t = e / block.rate;
    const float warp = 1.873f * t * t * t + 0.4955f * t * t - 0.649f * t + 0.9988f;
    // The one-pole form 1 - exp(-2 pi f / rate), with twice the sample rate because the loop runs
    // two half steps per sample. At 1000 Hz and 44100 Hz the argument is about -0.070, for a
    // coefficient near 0.068.
    const float coefficient = 1.0f - EulerSeries5 (-twoPi * warp * e / (2.0f * block.rate));

    // Unison detune pushes the ladder harder and turns its output down a little. A scaled detune
    // of 1 gives 1.4 times the drive, 1.1 times the feedback and 0.95 times the output.
    const float drive = block.gain * (block.unisonDetune * 0.4f + 1.0f);
    const float feedbackFactor = block.unisonDetune * 0.1f + 1.0f;
    const float outputScale = (1.0f - block.unisonDetune * 0.05f) * block.level * model.outputGain;
    const float noise = block.drift * 0.005f * block.selfOscillation;

    // The ramps spread a block's change over its samples. The last sample stops one step short of
    // the target, and the next block starts exactly on it. After a cleared Init the starts are 0,
    // so coefficient and feedback rise from nothing during the first block.
    const float k0 = state.previousCoefficient, kStep = (coefficient - k0) / (float) blockFrames;
    const float f0 = state.previousResonance, fStep = (state.smoothedResonance - f0) / (float) blockFrames;
    const float c0 = state.previousCompensation, cStep = (compensation - c0) / (float) blockFrames;
    const float* w = block.weights;
    float* y = state.stages;
    float first = state.lastStageFirstHalf;
    float second = state.lastStageSecondHalf;

    for (int i = 0; i < blockFrames; ++i)
    {
        const float k = k0 + (float) i * kStep;
        const float feedback = (c0 + (float) i * cStep) * (f0 + (float) i * fStep) * feedbackFactor;
        const float x = block.input[i] * drive + noise;
        float sum = 0.0f;
        for (int half = 0; half < 2; ++half)
        {
            // First half step: the mean of the previous sample's two last-stage values;
            // second: the previous sample's final one and this sample's first.
            const float last = 0.5f * (first + second);
            const float s0 = TanhSoftClip (x - feedback * last);
            // The order matters: a stage reads the value its predecessor has just computed.
            // Updating from the last stage backwards would add a delay per stage and shift the
            // resonance.
            y[0] += (s0 - y[0]) * k;
            y[1] += (y[0] - y[1]) * k;
            y[2] += (y[1] - y[2]) * k;
            y[3] += (y[2] - y[3]) * k;
            // Adds both half steps without halving, so the tap weights count twice per sample;
            // outputScale is applied to that sum.
            sum += s0 * w[0] + y[0] * w[1] + y[1] * w[2] + y[2] * w[3] + y[3] * w[4];
            if (half == 0)
                first = y[3];
            else
                second = y[3];
        }
        block.output[i] = sum * outputScale;
    }
    state.lastStageFirstHalf = first;
    state.lastStageSecondHalf = second;
    // These must hold the targets just reached, or the next block's ramps would start with a jump.
    state.previousCoefficient = coefficient;
    state.previousResonance = state.smoothedResonance;
    state.previousCompensation = compensation;
}

void RunLightLadder (FilterState& state, const FilterBlock& block) noexcept
{
    constexpr float twoPi = VoiceDsp::twoPi;
    // The two shares add up to 1, so mixing in the previous input leaves a steady signal's level
    // unchanged.
    constexpr float inputShare = 0.7692308f;
    constexpr float previousShare = 0.23076923f;
    constexpr float move = 0.05f;
    const float h = std::clamp (block.cutoff, 5.0f, 13000.0f);
    const float g = twoPi * h / block.rate;
    // A polynomial close to 1 - exp(-g), the coefficient of a one-pole stage. At 1000 Hz and 44100
    // Hz g is about 0.1425 and the result 0.1325, against 0.1328 for the exponential.
    const float coefficient = ((-0.0202f * g + 0.1381f) * g - 0.4342f) * g * g + 0.9892f * g;
    // Falls in a straight line with the cutoff, from about 1.8 at 5 Hz to 1.07 at 13 kHz.
    const float compensation = (1.5f - h * 6.25e-5f * 0.75f) * 1.2f;
    const float gainTarget = block.level * 2.8f;
    // Starts the gain on its target, so a new note does not fade in from the cleared value 0.
    if (state.firstBlock != 0)
        state.lightGain = gainTarget;
    const float noise = block.drift * block.selfOscillation * 0.005f;

    const float k0 = state.previousLightCoefficient, kStep = (coefficient - k0) / (float) blockFrames;
    const float* w = block.weights;
    float* y = state.stages;
    float* previous = state.stageInputs;
    float resonance = state.smoothedResonance;
    float gain = state.lightGain;

    for (int i = 0; i < blockFrames; ++i)
    {
        const float k = k0 + (float) i * kStep;
        // Unlike the oversampled ladder's linear ramp, this moves 5 % of the remaining way per
        // sample, on top of the smoothing Process has already done. The result goes back to the
        // state below, where the next block picks it up.
        resonance += (block.resonance - resonance) * move;
        const float s0 = TanhSoftClip (block.input[i] * block.gain + noise - y[3] * resonance * compensation);
        // Copied before the stages change, so stages 2 to 4 work on their predecessor's value from
        // the previous sample. Reading y inside the loop would remove that delay and alter the
        // tuning.
        const float inputs[FilterState::stageCount] = { s0, y[0], y[1], y[2] };
        for (int n = 0; n < FilterState::stageCount; ++n)
        {
            const float u = inputShare * inputs[n] + previousShare * previous[n];
            previous[n] = inputs[n];
            y[n] += (u - y[n]) * k;
        }
        gain += (gainTarget - gain) * move;
        block.output[i] = (s0 * w[0] + y[0] * w[1] + y[1] * w[2] + y[2] * w[3] + y[3] * w[4]) * gain;
    }
    state.smoothedResonance = resonance;
    state.lightGain = gain;
    state.previousLightCoefficient = coefficient;
}
} // namespace

ModuleKindFunctions FilterModule::GetFunctions() noexcept
{
    // A real object is used to measure the offset of ports because FilterState has data in its
    // base class too, and offsetof is not guaranteed for such types.
    FilterState probe;
    ModuleKindFunctions functions;
    functions.init = &FilterModule::Init;
    functions.voice = &FilterModule::Process;
    functions.stateSize = (uint32_t) sizeof (FilterState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int FilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    FilterState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    // Starts the smoothing on the target, so a new voice does not sweep up from 0 Hz. The next
    // line also writes the model's input scale and gain to the values.
    state.smoothedCutoff = ComputeCutoff (values);
    state.smoothedResonance = ComputeModelGains (values);
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        std::fill (std::begin (state.stages), std::end (state.stages), 0.0f);
        std::fill (std::begin (state.stageInputs), std::end (state.stageInputs), 0.0f);
        state.lastStageFirstHalf = state.lastStageSecondHalf = 0.0f;
        state.notch = {};
        state.peak = {};
        state.smoothedModulation = 0.0f;
        state.previousCoefficient = state.previousResonance = state.previousCompensation = 0.0f;
        state.previousLightCoefficient = 0.0f;
        state.lightGain = 0.0f;
        state.driftPhase = 0.0f;
        state.driftNoise = VoiceModuleContext::GetNoiseSeed (&globals);
        VoiceDsp::NextNoise (state.driftNoise);
    }
    // Set even when the old state is kept: Process then takes drifting cutoff and modulation
    // directly instead of gliding from the previous note.
    state.firstBlock = 1;
    return 0;
}

void FilterModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                            PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    FilterState& state = StateOf (instance);
    PortBuffer* output = state.GetOutput (0);
    if (! VoiceModuleContext::IsWritable (output))
    {
        if (state.globals != nullptr)
            state.globals->errorFlag = -1;
        return;
    }
    output->baseValue = 0.0f;

    FilterBlock block {};
    block.input = SilentSamples();
    block.output = output->values;
    block.selfOscillation = 1.0f;
    block.level = 1.0f;
    float cutoffModulation = 0.0f;
    float resonanceModulation = 0.0f;
    if (inputCounts != nullptr)
    {
        // Connections lie in input order, audio first. With one audio and two cutoff connections,
        // the modulation sums must start at index 1, hence the offsets below. Of several audio
        // connections just the first is heard, but all of them are skipped.
        const int audioConnections = inputCounts[audioInput];
        if (audioConnections > 0 && sources != nullptr && sources[0] != nullptr)
        {
            block.input = sources[0]->values;
            block.selfOscillation = 0.0f;
        }
        float sums[3][4] {};
        instance.SumModulationInputs (firstConnection != nullptr ? firstConnection + audioConnections : nullptr,
                                      sources != nullptr ? sources + audioConnections : nullptr, inputCounts + cutoffInput,
                                      3, sums);
        cutoffModulation = sums[0][0];
        resonanceModulation = sums[1][0];
        // An unconnected level has no sum to offer, and a 0 here would mute the filter.
        block.level = inputCounts[levelInput] > 0 ? sums[2][0] : 1.0f;
    }

    ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    const int model = values.GetInt (FilterWords::model);
    // Model 3 is a low-pass whatever its stored type.
    const int type = model == 3 ? 1 : values.GetInt (FilterWords::type);
    const ModelConstants constants = ConstantsOf (model, type);
    values.SetInt (FilterWords::quality, model != lightModel ? 1 : 0);
    block.rate = RateOf (state);
    block.weights = GetStageWeights (values);
    // Has to come before the gain is read, since it writes that word for the current model.
    const float targetResonance = ComputeModelGains (values);
    block.gain = values.GetFloat (FilterWords::gain);
    float targetCutoff = ComputeCutoff (values);
    if (model == 1)
        targetCutoff *= values.GetFloat (FilterWords::fineFactor);
    state.smoothedCutoff += (targetCutoff - state.smoothedCutoff) * cutoffSmoothing;

    const VoiceModuleContext::ProgramHeaderValues header = VoiceModuleContext::GetProgramHeader (state);
    block.unisonDetune = header.unisonDetune * 3.5f;
    const int voice = state.GetVoice();
    const int number = VoiceModuleContext::GetInstanceNumber (state);
    // Semitones. The factor 7 shares no divisor with 32, so 32 successive voices get different
    // offsets between -1 and 0.9375, and neighbours lie far apart: voice 0 gets -1, voice 1 gets
    // -0.5625. The second term does the same over five instance numbers, from -2 to 2 thirds,
    // scaled by the unison detune.
    const float detune = (float) ((voice * 7) % 32 - 16) * 0.0625f * header.voiceDetune * 0.233f
                       + (float) ((number * 7) % 5 - 2) * 0.3333f * block.unisonDetune * 0.08f;

    const float n = (float) VoiceDsp::NextNoise (state.driftNoise) * noiseScale;
    // Advances by a whole block at once, as this runs once per block. At 0.04 Hz a full turn takes
    // 25 seconds.
    state.driftPhase += VoiceDsp::twoPi * driftRate * (float) blockFrames / block.rate;
    block.drift = std::sin (state.driftPhase) * 0.05f + n * 0.04f * (block.unisonDetune * 6.0f + 1.0f);
    state.driftPhase = VoiceDsp::ReducePhase (state.driftPhase);
    const float drift = block.drift * constants.drift;

    const float followed = drift * 0.008f + state.smoothedCutoff;
    // There is nothing to glide from yet, so both values are taken as they are.
    if (state.firstBlock != 0)
    {
        state.driftingCutoff = followed;
        state.smoothedModulation = cutoffModulation;
    }
    else
    {
        state.driftingCutoff -= (state.driftingCutoff - followed) * followerGlide;
        state.smoothedModulation -= (state.smoothedModulation - cutoffModulation) * modulationGlide;
    }
    // A modulation of 0.0625 is 12 semitones and doubles the cutoff. The drift phase itself, not
    // its sine, is added in Hz after the ratio, so it matters most at low cutoffs.
    block.cutoff = state.driftingCutoff * SemitoneToRatio120 (state.smoothedModulation * modulationSemitones + detune)
                 + state.driftPhase * driftPhaseDepth;

    // Model 0, type 1 at full resonance asks for 3.3 and is held at the ceiling of 2.95.
    // Modulation can therefore not push the feedback past the model's limit or turn it negative.
    block.resonance = std::clamp (resonanceModulation * resonanceModulationScale + targetResonance + drift * 0.01f,
                                  minimumResonance, constants.ceiling);
    state.smoothedResonance -= (state.smoothedResonance - block.resonance) * resonanceSmoothing;
    // The noise that starts a self-oscillation, only without an input. The cutoff
    // can reach 0 Hz or below (a table's 0 plus a negative drift phase), where a
    // quotient would leave the filter with inf or NaN: it divides by 5 Hz at least,
    // the lowest cutoff any of the three forms runs at.
    if (block.selfOscillation != 0.0f)
        block.selfOscillation = state.smoothedResonance * 20000.0f / std::max (block.cutoff, lowestCutoff);

    // The type is tested before the model, so type 7 runs the biquads for models other than 3,
    // whose type was set to 1 above.
    if (type == biquadType)
        RunBiquads (state, block, values.GetFloat (FilterWords::notch));
    else if (model != lightModel)
        RunOversampledLadder (state, block, constants, model);
    else
        RunLightLadder (state, block);
    // Cleared after the forms have run, because the light ladder still reads it.
    state.firstBlock = 0;
}

} // namespace NORVELL_VEXEL

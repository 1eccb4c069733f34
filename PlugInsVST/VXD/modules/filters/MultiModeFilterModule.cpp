/*
 * Filters two channels one block at a time. Init prepares the state, Process turns the connection
 * lists into two sample pointers and three modulation values, and ProcessBlock glides the controls
 * before it filters, post-processes and fades each sample into the output ports. FilterSample does
 * the recursive part and reads its coefficients from the ramps that Glide returns. What lasts
 * between blocks lives in MultiModeFilterState, so Init has to run before the first block.
 */
#include "MultiModeFilterModule.h"

#include "MultiModeFilterWords.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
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
constexpr int substeps = 2 * blockFrames;
constexpr float fallbackRate = 44100.0f;
constexpr float pi = VoiceDsp::pi;
constexpr float twoPi = VoiceDsp::twoPi;
constexpr float noiseScale = 4.656613e-10f;

constexpr float cutoffGlide = 0.01f;      // per block at 44.1 kHz
constexpr float modeGlide = 0.4f;
constexpr float bandGlide = 0.5f;
constexpr float frequencyGlide = 0.4f;
constexpr float dampingGlide = 0.1f;
constexpr float lowestCutoff = 20.0f;
constexpr float highestCutoff = 20000.0f;
constexpr float cutoffModulationSemitones = 80.0f;
constexpr float lowestDamping = 0.036358833f;
constexpr float highestDamping = 2.0f;
constexpr float dampingRange = 1.9636412f;
constexpr float extraFrequencyStart = 5000.0f;
constexpr float outputScale = 0.75f;
constexpr float fadeMove = 0.05f;
constexpr float fadeFloor = 1e-10f;
constexpr float postHertz = 50.0f;
constexpr float postDepth = -0.025f;

MultiModeFilterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MultiModeFilterState&> (instance); }

float RateOf (const ModuleSlot& instance) noexcept
{
    // The rate is a divisor throughout ProcessBlock, so a missing or zero rate must not get
    // through.
    return instance.globals != nullptr && instance.globals->sampleRate > 0.0f ? instance.globals->sampleRate : fallbackRate;
}

/** A smoothed value's start and per-step increase across the block. */
struct Ramp
{
    float start;
    float step;

    // The last index used is steps - 1, one step short of the new value; the next block's ramp
    // starts exactly there, which keeps the joint smooth.
    float At (int index) const noexcept { return start + (float) index * step; }
};

/** Moves `value` toward `target` by `glide` (or onto it in a first block) and
    returns the ramp from the old value to the new one over `steps` steps. */
Ramp Glide (float& value, float target, float glide, int steps, bool firstBlock, bool guarded) noexcept
{
    if (firstBlock)
    {
        value = target;
        return { target, 0.0f };
    }
    const float old = value;
    value = value + (target - value) * glide;
    if (guarded)
        value = DenormalGuard (value);
    // From 0 toward 1 with a glide of 0.4 over 64 steps, value becomes 0.4 and the step 0.00625.
    return { old, (value - old) / (float) steps };
}

/** One sample of a channel: two substeps of the saturating state-variable
    filter on the same halved input, summed into low, band and high. */
float FilterSample (MultiModeFilterState& state, MultiModeFilterState::Channel& channel, float x, int sample,
                    const Ramp& frequency, const Ramp& damping, float extra, float mode, float band) noexcept
{
    float low = 0.0f, bandPass = 0.0f, high = 0.0f;
    for (int sub = 0; sub < 2; ++sub)
    {
        // Sample 5 reads ramp entries 10 and 11, so the frequency and damping ramps must be built
        // over substeps, not blockFrames.
        const int step = 2 * sample + sub;
        const float g = frequency.At (step);
        const float r = damping.At (step);
        const float a1 = g / ((r + g) * g + 1.0f);
        const float b1 = 2.0f * (r + g) * a1;
        // The extra amount raises only the second integrator's coefficient; a1 and b1 above keep
        // the plain g.
        const float g2 = g + extra;
        const float a2 = g2 / ((g2 + r) * g2 + 1.0f);
        // In the first substep previousInput is still the last sample's input, in the second it
        // already equals x. The tanh bounds what enters the integrators to -1..1, however loud the
        // input.
        const float u = (float) std::tanh ((double) x + (double) channel.previousInput - 2.0 * (double) channel.low);
        const float s1 = channel.band + a1 * u - b1 * channel.band;
        const float s2 = channel.low + g2 * a2 * u + 2.0f * a2 * channel.band;
        channel.previousInput = x;
        channel.band = s1;
        channel.low = s2;
        low += s2;
        bandPass += s1;
        high += x - s2 - r * s1;
        // The generator runs on in every substep; these values are not used.
        VoiceDsp::NextNoise (state.noise);
    }
    // A steady port sample of 1 arrives as x = 0.5; low settles at 0.5, the two substeps add up to
    // 1, and a pure low-pass returns 0.75.
    return outputScale * ((low * (1.0f - mode) + high * mode) * (1.0f - band) + bandPass * band);
}
} // namespace

ModuleKindFunctions MultiModeFilterModule::GetFunctions() noexcept
{
    MultiModeFilterState probe;
    ModuleKindFunctions functions;
    functions.init = &MultiModeFilterModule::Init;
    functions.voice = &MultiModeFilterModule::Process;
    functions.stateSize = (uint32_t) sizeof (MultiModeFilterState);
    // Measured on a real object, because offsetof is not guaranteed for a struct whose base class
    // has data members too.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MultiModeFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MultiModeFilterState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // The first block sets frequency, mode, band switch and damping straight to their targets, so
    // what the keep flag carries over audibly is the channel memories, the post phase and the
    // noise state.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.frequency = 0.0f;
        state.mode = 0.0f;
        state.bandSwitch = 0.0f;
        for (auto& channel : state.channels)
            channel = {};
        state.postPhase = 0.0f;
        state.damping = highestDamping;
        state.noise = VoiceModuleContext::GetNoiseSeed (&globals);
    }
    // The cutoff has no first-block jump in ProcessBlock, so it must start on its stored value
    // here or it would creep up from the old one.
    state.cutoff = VoiceModuleContext::GetBlock (state).GetFloat (MultiModeFilterWords::cutoff);
    state.firstBlock = 1;
    state.bypassFade = 1.0f;
    return 0;
}

void MultiModeFilterModule::Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                     PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    MultiModeFilterInputs inputs;
    // With either audio input unconnected the modulations stay at zero too, but the block still
    // runs, so the state moves on and the outputs are written.
    if (inputCounts != nullptr && sources != nullptr && inputCounts[leftInput] > 0 && inputCounts[rightInput] > 0)
    {
        const int leftCount = inputCounts[leftInput];
        const int audioConnections = leftCount + inputCounts[rightInput];
        if (sources[0] != nullptr && sources[leftCount] != nullptr)
        {
            inputs.left = sources[0]->values;
            // Sources are listed input by input: with two left connections and one right, the
            // right channel reads sources[2] and the modulations begin at sources[3]. Only the
            // first source of each audio input is heard.
            inputs.right = sources[leftCount]->values;
        }
        float sums[3][4] {};
        instance.SumModulationInputs (firstConnection != nullptr ? firstConnection + audioConnections : nullptr,
                                      sources + audioConnections, inputCounts + cutoffInput, 3, sums);
        inputs.cutoffModulation = sums[0][0];
        inputs.resonanceModulation = sums[1][0];
        inputs.modeModulation = sums[2][0];
    }
    ProcessBlock (instance, inputs);
}

void MultiModeFilterModule::ProcessBlock (ModuleSlot& instance, const MultiModeFilterInputs& inputs) noexcept
{
    using namespace MultiModeFilterWords;
    MultiModeFilterState& state = StateOf (instance);
    const ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    const float rate = RateOf (state);
    const bool first = state.firstBlock != 0;

    // One noise value per block shifts both cutoff and resonance slightly. With the draws in
    // FilterSample the generator advances 129 times per 32-sample block, so changing that count
    // changes the sequence.
    const float n = (float) VoiceDsp::NextNoise (state.noise) * noiseScale - 0.5f;

    // Scaling by the rate keeps the glide time constant: at 88.2 kHz blocks come twice as often
    // and each moves by 0.005 instead of 0.01.
    state.cutoff = DenormalGuard (state.cutoff + (values.GetFloat (cutoff) - state.cutoff) * cutoffGlide * 44100.0f / rate);
    const float fc = std::clamp (SemitoneToRatio120 (inputs.cutoffModulation * cutoffModulationSemitones + n * 0.1f)
                                     * state.cutoff,
                                 lowestCutoff, highestCutoff);

    const float modeTarget = std::clamp (values.GetFloat (multiMode) + inputs.modeModulation, 0.0f, 1.0f);
    const Ramp mode = Glide (state.mode, modeTarget, modeGlide, blockFrames, first, true);
    // A zero word selects band-pass; any other value leaves the low/high crossfade.
    const float bandTarget = values.GetInt (bandPassMode) != 0 ? 0.0f : 1.0f;
    const Ramp band = Glide (state.bandSwitch, bandTarget, bandGlide, blockFrames, first, false);
    // The extra factor 0.5 is there because the filter steps twice per sample.
    const float frequencyTarget = std::tan (pi * fc / rate * 0.5f);
    const Ramp frequency = Glide (state.frequency, frequencyTarget, frequencyGlide, substeps, first, false);
    const float r = values.GetFloat (resonance) + inputs.resonanceModulation + n * 0.01f;
    // A resonance of 0 gives a damping of 2, and 1 gives about 0.036. The clamp keeps modulation
    // from pushing the damping to zero or below.
    const float dampingTarget = std::clamp ((1.0f - r) * dampingRange + lowestDamping, lowestDamping, highestDamping);
    const Ramp damping = Glide (state.damping, dampingTarget, dampingGlide, substeps, first, false);
    // Starts from 0 at 5 kHz, so there is no jump there, and reaches 0.2 at 10 kHz and 0.6 at 20
    // kHz.
    const float extra = fc > extraFrequencyStart ? (fc - extraFrequencyStart) * 0.0002f * 0.2f : 0.0f;
    state.firstBlock = 0;

    const float* in[2] = { inputs.left != nullptr ? inputs.left : SilentSamples(),
                           inputs.right != nullptr ? inputs.right : SilentSamples() };
    float* out[2] = {};
    for (int c = 0; c < 2; ++c)
        if (PortBuffer* buffer = state.GetOutput (c); VoiceModuleContext::IsWritable (buffer))
            out[c] = buffer->values;

    const bool bypassed = values.GetInt (bypass) != 0;
    const float w = twoPi * postHertz / rate;
    const float twoCos = 2.0f * std::cos (w);
    // Seeds the recurrence sin(p) = 2 cos(w) sin(p - w) - sin(p - 2w), so the first pass yields
    // the sine of postPhase itself. Reseeding each block stops rounding errors from piling up.
    float sine1 = std::sin (state.postPhase - w);
    float sine2 = std::sin (state.postPhase - 2.0f * w);
    float fade = state.bypassFade;

    for (int i = 0; i < blockFrames; ++i)
    {
        // The halved input stays here: the buffers read belong to other modules.
        const float x[2] = { 0.5f * in[0][i], 0.5f * in[1][i] };
        float filtered[2];
        for (int c = 0; c < 2; ++c)
            filtered[c] = FilterSample (state, state.channels[c], x[c], i, frequency, damping, extra, mode.At (i), band.At (i));

        if (bypassed)
        {
            // Loses 5 % per sample, so from 1 it takes 449 samples to fall below the floor and
            // snap to 0. The filter keeps running meanwhile, so its state is current when bypass
            // ends.
            fade = DenormalGuard (fade - fadeMove * fade);
            if (fade < fadeFloor)
                fade = 0.0f;
        }
        else
        {
            fade = fade + fadeMove * (1.0f - fade);
        }

        const float sine = twoCos * sine1 - sine2;
        sine2 = sine1;
        sine1 = sine;
        // Runs between 0 and -0.05; at -0.05 the output is 95 % of this sample and 5 % of the
        // previous one.
        const float a = postDepth * (1.0f + sine);
        for (int c = 0; c < 2; ++c)
        {
            MultiModeFilterState::Channel& channel = state.channels[c];
            const float y = filtered[c] + a * (filtered[c] - channel.previousOutput);
            channel.previousOutput = filtered[c];
            if (out[c] != nullptr)
                out[c][i] = y * fade + x[c] * (1.0f - fade);
        }
    }
    state.bypassFade = fade;
    state.postPhase += (float) blockFrames * w;
    // Keeps the phase within one turn, since a float that kept growing would lose the precision
    // the sine needs.
    state.postPhase -= twoPi * std::trunc (state.postPhase / twoPi);
}

} // namespace NORVELL_VEXEL

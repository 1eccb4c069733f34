/*
 * Simulates a plucked string with a circular delay line whose output is filtered, given noise,
 * saturated and fed back together with the excitation. Init fetches the line's region and must run
 * before Process; Release empties the line. In Process the pitch and damping targets are smoothed
 * once per block and then ramped per sample, while the line, the poles and the envelope carry the
 * sound from block to block. The count of zeros in silentRun lets a string that has died away skip
 * the audio loop.
 */
#include "KarplusStrongModule.h"

#include "KarplusStrongWords.h"

#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceDsp.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = VoiceDsp::blockFrames;
constexpr float smoothing = 0.95f;
/** Samples the interpolation reads beyond the delay (two on the older side). */
constexpr int interpolationReach = 4;
/** The semitones of a pitch modulation of 1. */
constexpr float pitchRange = 192.0f;
/** The shortest delay: the interpolation also reads one sample newer than it. */
constexpr float shortestDelay = 2.0f;

// LineLengthFor caps its result at the region size, so the cap itself has to leave room for the
// longest delay.
static_assert (KernelGlobals::stringRegionFloats >= (int) (maxSupportedSampleRate / KarplusStrongModule::lowestFrequency) + interpolationReach,
               "a string region holds the longest line");

KarplusStrongState& StateOf (ModuleSlot& slot) noexcept { return static_cast<KarplusStrongState&> (slot); }

float RateOf (const ModuleSlot& slot) noexcept
{
    return slot.globals != nullptr && slot.globals->sampleRate > 0.0f ? slot.globals->sampleRate : 44100.0f;
}

/** One step of the string's noise: the state's low bits as the mantissa of a float from 2 to 4, less 3. */
float NextNoise (uint32_t& state) noexcept
{
    // The exponent bit stays in the state, but multiplication cannot carry it down into the 23
    // masked bits, so it has no influence on the next step. Mantissa 0 gives 2 - 3 = -1, and the
    // largest stays just below 1.
    state = ((state * 16807u) & 0x7fffffu) | 0x40000000u;
    float value;
    std::memcpy (&value, &state, sizeof (value));
    return value - 3.0f;
}

/** e^q by its series to the third power: the follower's coefficient. */
float FollowerCoefficient (float q) noexcept { return 1.0f + q + q * q / 2.0f + q * q * q / 6.0f; }
} // namespace

ModuleKindFunctions KarplusStrongModule::GetFunctions() noexcept
{
    KarplusStrongState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (KarplusStrongState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int KarplusStrongModule::LineLengthFor (double rate) noexcept
{
    // At 96000 Hz this is 8164 + 4 = 8168, which still fits the shortest line of 8192.
    const int needed = (int) std::ceil (std::min (rate, maxSupportedSampleRate) / lowestFrequency) + interpolationReach;
    int length = shortestLine;
    while (length < needed)
        length *= 2;
    // Init makes the index mask from this length, so a region size that takes effect here has to
    // be a power of two as well.
    return std::min (length, KernelGlobals::stringRegionFloats);
}

int KarplusStrongModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    KarplusStrongState& s = StateOf (slot);
    s.Attach (record, voice, kind, &globals);
    if ((s.flags & ModuleSlot::keepStateFlag) == 0)
    {
        s.writePosition = 0;
        s.length = LineLengthFor (RateOf (s));
        s.mask = s.length - 1;
        s.line = globals.GetStringRegion (voice, VoiceModuleContext::GetInstanceNumber (s));
        s.noise = noiseSeed;
        // The three values start equal, so the first block glides smoothly from 100 samples
        // towards the wanted period.
        s.delay = s.delayStage1 = s.delayStage2 = startDelay;
        s.damping = s.smoothedDamping = 0.0f;
        s.envelope = 0.0f;
    }
    // Done with kept state too: glides, noise and envelope carry on, but the string starts empty,
    // and the poles must not feed an old note into it.
    ClearLine (s);
    s.onePole = s.twoPole = 0.0f;
    return 0;
}

void KarplusStrongModule::ClearLine (KarplusStrongState& s) noexcept
{
    if (s.line != nullptr && s.length > 0)
        std::fill (s.line, s.line + s.length, 0.0f);
    // Marks the whole line as zero, so the silent path in Process is open at once.
    s.silentRun = s.length;
}

void KarplusStrongModule::Release (ModuleSlot& slot) noexcept
{
    ClearLine (StateOf (slot));
}

void KarplusStrongModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                   const uint8_t* inputCounts) noexcept
{
    KarplusStrongState& s = StateOf (slot);
    PortBuffer* output = s.ports[0];
    if (! VoiceModuleContext::IsWritable (output))
        return;
    float* out = output->values;
    // Without an excitation the string is held, not played out: line, glides and noise stay where
    // they are.
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr || inputCounts[excitationInput] == 0
        || sources[0] == nullptr || s.line == nullptr)
    {
        std::fill (out, out + frames, 0.0f);
        return;
    }

    const ModuleStateWords values = VoiceModuleContext::GetBlock (s);
    // The connections of input 0 come first in the lists, so the modulation inputs start after
    // them. sums[0] is then the pitch and sums[1] the damping.
    const int first = inputCounts[excitationInput];
    float sums[2][4];
    s.SumModulationInputs (connections + first, sources + first, inputCounts + pitchInput, 2, sums);
    const float* excitation = sources[0]->values;
    const float rate = RateOf (s);

    // Never shorter than two samples: a higher note at a low rate stays at the shortest line.
    const float topFrequency = std::min (highestFrequency, rate / shortestDelay);
    const float ratio = SemitoneToRatio120 (sums[0][0] * pitchRange);
    float frequency = ratio * values.GetFloat (KarplusStrongWords::frequency);
    // A NaN fails the comparison and becomes the lowest frequency, so it cannot reach the delay
    // glide.
    frequency = frequency >= lowestFrequency ? std::min (frequency, topFrequency) : lowestFrequency;
    // Two smoothers in a row soften both ends of a pitch change. From 100 samples to a target of
    // 50, the first block gives stage 1 97.5 and stage 2 99.875, and the per-sample step ends the
    // block there.
    s.delayStage1 = rate / frequency * (1.0f - smoothing) + s.delayStage1 * smoothing;
    s.delayStage2 = s.delayStage2 * smoothing + s.delayStage1 * (1.0f - smoothing);
    const float delayStep = (s.delayStage2 - s.delay) / (float) frames;

    float target = sums[1][0] * 2.0f + values.GetFloat (KarplusStrongWords::damping);
    target = target > 0.0f ? std::min (target, maxDamping) : 0.0f;
    s.smoothedDamping = s.smoothedDamping * smoothing + target * (1.0f - smoothing);
    const float dampingStep = (s.smoothedDamping - s.damping) / (float) frames;

    // The envelope has to be zero as well, since the follower's level scales the noise and could
    // start the string again.
    if (SilenceScan::IsZero (excitation, frames) && s.silentRun >= s.length && s.onePole == 0.0f && s.twoPole == 0.0f && s.envelope == 0.0f)
    {
        // A silent line stays silent: only the glides, the noise and the position move.
        for (int j = 0; j < frames; ++j)
        {
            s.delay += delayStep;
            s.damping += dampingStep;
            NextNoise (s.noise);
        }
        // The position may jump a whole block without writing, as the skipped places already hold
        // zeros.
        s.writePosition = (s.writePosition + frames) & s.mask;
        std::fill (out, out + frames, 0.0f);
        return;
    }

    const int poles = std::clamp (values.GetInt (KarplusStrongWords::poles), 0, 2);
    const float noiseAmount = values.GetFloat (KarplusStrongWords::noiseAmount);
    // The envelope rises with a time constant of 5 ms and falls with one of 20 ms; at 44100 Hz the
    // coefficients are about 0.9955 and 0.9989.
    const float rise = FollowerCoefficient (-200.0f / rate);
    const float fall = FollowerCoefficient (-50.0f / rate);
    float* line = s.line;
    const int mask = s.mask;
    bool broken = false;
    for (int j = 0; j < frames; ++j)
    {
        s.delay += delayStep;
        s.damping += dampingStep;
        const float u = s.damping;
        s.writePosition = (s.writePosition + 1) & mask;

        // The sample `delay` behind the one written now, between the samples
        // whole = floor (delay) and whole + 1 behind it (fraction t of the way).
        const float delay = std::max (s.delay, shortestDelay);
        // A delay of 100.25 gives whole 100 and t 0.25: a lies 100 samples back, b 101, c 99 and e
        // 102. At the minimum of 2, c is the sample written last; any shorter and it would read
        // the place not yet written.
        const int whole = (int) delay;
        const float t = delay - (float) whole;
        const int i = s.writePosition - whole;
        // The mask also wraps negative indices: position 10 less 100 is -90, which becomes 8102 in
        // a line of 8192.
        const float a = line[i & mask];
        const float b = line[(i - 1) & mask];
        const float c = line[(i + 1) & mask];
        const float e = line[(i - 2) & mask];
        const float c1 = (b - c) * 0.5f;
        const float d0 = a - b;
        const float c2 = d0 + c1;
        const float c3 = (e - a) * 0.5f + c2 + d0;
        // The cubic yields a at t = 0 and a + c1 - c2 = b at t = 1, so the read does not jump when
        // the delay crosses a whole number.
        const float y0 = DenormalGuard (u * (a + t * (c1 + t * (t * c3 - (c2 + c3)))));

        // y0 already carries the factor u, so a constant signal passes either pole with a gain of
        // 1. The second pole reads the first one's new value, so this order matters.
        s.onePole = DenormalGuard (y0 + s.onePole * (1.0f - u));
        s.twoPole = DenormalGuard (s.twoPole * (1.0f - u) + u * s.onePole);
        const float z = poles == 0 ? y0 : (poles == 1 ? s.onePole : s.twoPole);

        const float k = std::fabs (z) > s.envelope ? rise : fall;
        s.envelope = DenormalGuard (s.envelope * k + (1.0f - k) * std::fabs (z));
        const float w = z + NextNoise (s.noise) * noiseAmount * s.envelope;
        const float u2 = u * u;
        // Zero up to u of about 0.669, where u to the fourth is 0.2, and about 0.995 at 0.999.
        // There the soft clipper replaces the linear path, which has shrunk to 0.001.
        const float saturation = std::max (0.0f, 1.25f * u2 * u2 - 0.25f);
        const float o = DenormalGuard (w * (1.0f - u) + saturation * 0.99f * TanhSoftClip (w));
        const float sample = DenormalGuard (o + excitation[j]);

        out[j] = sample;
        line[s.writePosition] = sample;
        // One sample other than zero restarts the count, because it stays in the line for up to a
        // full length.
        s.silentRun = sample == 0.0f ? std::min (s.silentRun + 1, s.length) : 0;
        broken = broken || ! std::isfinite (sample);
    }
    if (broken)
    {
        // A broken excitation must not ring on in the line.
        ClearLine (s);
        // Poles and envelope took in the bad sample too. Delay and damping do not depend on the
        // excitation and keep gliding.
        s.onePole = s.twoPole = s.envelope = 0.0f;
        std::fill (out, out + frames, 0.0f);
    }
}

} // namespace NORVELL_VEXEL

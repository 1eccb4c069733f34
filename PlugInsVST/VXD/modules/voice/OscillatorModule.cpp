/*
 * Renders the voice oscillator block by block. Process turns pitch, width, amplitude and drift
 * into a BlockContext, Generate writes the raw wave into a ring, and RenderOutput applies gain,
 * tone filter and triangle integration and copies the result to the port. Steady pitch uses waves
 * with band-limited step corrections; audio-rate pitch, model 0 and the triangle waves use a
 * per-sample family built on differentiated parabolas, with step corrections again for a synced
 * saw or pulse. Init must have run first, since it supplies the step table and the filter
 * coefficients that rendering reads.
 */
#include "OscillatorModule.h"

#include "BandLimitedStepTable.h"
#include "OscillatorParameters.h"
#include "OscillatorWords.h"
#include "VoiceDsp.h"
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/curves/PitchTables.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using namespace OscillatorWords;
constexpr int frames = VoiceDsp::blockFrames;
constexpr int correctionLength = 20;

/** Per-model constants: drift amount, tone filter frequencies B and A, direct and low-pass weights, saw/square gain. */
struct ModelConstants
{
    float drift;
    float toneB;
    float toneA;
    float direct;
    float lowPass;
    float sawSquareGain;
};
constexpr ModelConstants models[8] = {
    { 0.1f, 0.0f, 0.0f, 1.0f, 1.0f, 1.333333f },
    { 0.05f, 1000.0f, 4000.0f, -0.5f, -0.7f, 1.428571f },
    { 0.2f, 2000.0f, 1000.0f, -1.5f, -0.66f, 1.515152f },
    { 0.35f, 138.0f, 173.0f, 0.55f, 0.55f, 1.53846f },
    { 0.075f, 100.0f, 100.0f, 1.0f, 1.0f, 1.0f },
    { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f },
    { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f },
    { 0.1f, 150.0f, 250.0f, -0.9f, -0.55f, 1.818182f },
};

/** The model of a block; a code outside 0..7 (from a record) runs as the clean model. */
int ModelOf (const ModuleStateWords& block) noexcept
{
    const int model = block.GetInt (OscillatorWords::model);
    return model >= 0 && model < 8 ? model : 0;
}

bool IsTriangle (int wave) noexcept { return wave == triangle || wave == triSaw; }

OscillatorState& StateOf (ModuleSlot& slot) noexcept { return static_cast<OscillatorState&> (slot); }

// Read starts 32 entries away from write, the same gap Init restores when the two meet. The
// generators that use the ring move write on by one per sample and RenderOutput does the same with
// read, so the gap holds from block to block.
void ClearRing (OscillatorRing& ring) noexcept
{
    std::memset (ring.samples, 0, sizeof (ring.samples));
    ring.write = 0;
    ring.read = 32;
    ring.dc = 54;
}

/** Adds h x T(x + 64 k) to the 20 entries ending at the current sample (k = 0 the oldest). */
void AddCorrection (OscillatorRing& ring, const float* table, float height, float x) noexcept
{
    for (int k = 0; k < correctionLength; ++k)
    {
        // A step is corrected backwards in time, over entries that are already written. With write
        // at 5 the oldest entry is 5 - 19 = -14, which the mask folds round to the top end of the
        // ring.
        const int index = (ring.write - (correctionLength - 1) + k) & OscillatorRing::mask;
        ring.samples[index] += height * BandLimitedStepTable::Interpolate (table, x + 64.0f * (float) k);
    }
}

/** The pulse's step: height twice the new level, the position clamped to 128. */
void AddStepCorrection (OscillatorRing& ring, const float* table, float newLevel, float x) noexcept
{
    // The overshoot normally stays below 64, one sample, but a sudden drop in width or period can
    // leave the counter far past its threshold. The test is on the whole part, so 128.5 passes
    // unchanged and 129 becomes 128; table positions therefore stay below 129 + 19 x 64 = 1345.
    const float limited = std::floor (x) > 128.0f ? 128.0f : x;
    // The pulse jumps between -0.5 and 0.5, so a new level of 0.5 means a step of +1 and -0.5 a
    // step of -1.
    AddCorrection (ring, table, 2.0f * newLevel, limited);
}

/** Everything one block shares between the generators. */
struct BlockContext
{
    float sampleRate;
    float reciprocal;
    float previousFrequency;
    float currentFrequency;
    const float* frequencies;   // per sample (per-sample family)
    // A zero entry means no reset in that sample; any other value is the time since the reset in
    // 1/64 of a sample, the form RenderSyncOut produces.
    const float* sync;          // 32 sync positions, or null
    float smoothedWidth;
};

// ---- Block family ---------------------------------------------------------------------------

void RenderSawBlep (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    const float periodFrom = b.sampleRate / b.previousFrequency;
    const float periodTo = b.sampleRate / b.currentFrequency;
    for (int j = 0; j < frames; ++j)
    {
        const float t = (float) (j + 1) / (float) frames;
        const float f = b.previousFrequency + (b.currentFrequency - b.previousFrequency) * t;
        const float period = periodFrom + (periodTo - periodFrom) * t;
        const float increment = f * b.reciprocal;
        s.sawPhase -= increment;
        ring.samples[ring.write] = s.sawPhase;
        const float o = b.sync != nullptr ? b.sync[j] : 0.0f;
        if (o != 0.0f)
        {
            // A saw that restarted at 0.5 some o/64 of a sample ago has fallen this far since.
            // With an increment of 0.01 and o = 32 the new phase is 0.495. The correction's height
            // is the actual jump, because a reset can come anywhere in the cycle.
            const float newPhase = 0.5f - s.lastIncrement * o / 64.0f;
            AddCorrection (ring, s.stepTable, newPhase - s.sawPhase, o);
            s.sawPhase = newPhase;
        }
        else if (s.sawPhase < -0.5f)
        {
            // Converts the overshoot in phase to 1/64 samples. At 480 Hz and 48000 Hz the period
            // is 100 samples, so a phase of -0.504 wrapped 0.004 x 100 x 64 = 25.6 units ago.
            const float x = (-0.5f - s.sawPhase) * period * 64.0f;
            s.sawPhase += 1.0f;
            AddCorrection (ring, s.stepTable, 1.0f, x);
        }
        // The shifted corrections lift the entries before each wrap; this takes their mean back out.
        ring.samples[ring.dc] -= f * 0.0004f;
        ring.dc = (ring.dc + 1) & OscillatorRing::mask;
        ring.write = (ring.write + 1) & OscillatorRing::mask;
        s.lastIncrement = increment;
    }
}

// The counter measures the time since the rising edge in 1/64 samples, and the level tells which
// edge comes next. As in the saw, the level is stored before the edge test, and the correction
// then adds the step to what is in the ring.
void RenderPulseBlep (OscillatorState& s, OscillatorRing& ring, const BlockContext& b, bool perSample) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        const float period = perSample ? b.sampleRate / b.frequencies[j] : s.period;
        ring.samples[ring.write] = s.pulseLevel;
        s.pulseCounter += 64.0f;
        const float o = b.sync != nullptr ? b.sync[j] : 0.0f;
        if (o != 0.0f)
        {
            s.pulseCounter = o;
            // A reset starts the cycle at its high part. If the pulse is already high there is no
            // jump, so the counter restarts without a correction.
            if (s.pulseLevel < 0.0f)
            {
                s.pulseLevel = 0.5f;
                AddStepCorrection (ring, s.stepTable, s.pulseLevel, o);
            }
        }
        else
        {
            // One formula covers both edges: at level 0.5 it reduces to width x period, at -0.5 to
            // the full period. With a period of 100 samples and a width of 0.25 the pulse falls at
            // 1600 and rises at 6400.
            const float threshold = ((s.pulseLevel + 0.5f) * b.smoothedWidth + 0.5f - s.pulseLevel) * period * 64.0f;
            if (s.pulseCounter >= threshold)
            {
                const float overshoot = s.pulseCounter - threshold;
                // The rising edge ends the cycle. Subtracting the period instead of zeroing the
                // counter keeps the overshoot, so the pitch does not drift by fractions of a
                // sample.
                if (s.pulseLevel < 0.0f)
                    s.pulseCounter -= period * 64.0f;
                s.pulseLevel = -s.pulseLevel;
                AddStepCorrection (ring, s.stepTable, s.pulseLevel, overshoot);
            }
        }
        ring.write = (ring.write + 1) & OscillatorRing::mask;
    }
}

// Uses the recurrence sin(a + w) = 2 cos(w) sin(a) - sin(a - w), so the block needs no sine call
// per sample. The two seeds lie one and two steps before the phase, which makes the first output
// the sine of the phase itself. Seeding anew from the phase on each call allows a new frequency
// and stops rounding errors from building up. The samples go to the front of the ring without
// moving its indices.
void RenderSine (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    const float w = b.currentFrequency * VoiceDsp::twoPi / b.sampleRate;
    const float k = 2.0f * std::cos (w);
    s.sinePhase = VoiceDsp::ReducePhase (s.sinePhase);
    float y1 = std::sin (s.sinePhase - w);
    float y2 = std::sin (s.sinePhase - 2.0f * w);
    for (int j = 0; j < frames; ++j)
    {
        const float y = k * y1 - y2;
        y2 = y1;
        y1 = y;
        ring.samples[j] = 0.5f * y;
    }
    s.sineY1 = y1;
    s.sineY2 = y2;
    s.sinePhase += 32.0f * w;
}

void RenderSyncOut (OscillatorState& s, PortBuffer& out, const BlockContext& b, bool perSample) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        const float f = perSample ? b.frequencies[j]
                                  : b.previousFrequency + (b.currentFrequency - b.previousFrequency) * (float) (j + 1) / (float) frames;
        s.syncPhase -= f * b.reciprocal;
        float value = 0.0f;
        if (s.syncPhase < -0.5f)
        {
            // The overshoot times the period in 1/64 samples says how long ago the wrap happened:
            // 0.004 at a period of 100 samples gives 25.6. The phase is separate from the saw's,
            // so a sync reset of the saw does not disturb this output.
            value = (-0.5f - s.syncPhase) * std::trunc (b.sampleRate / f * 64.0f);
            s.syncPhase += 1.0f;
        }
        out.values[j] = value;
    }
}

// ---- Per-sample family ----------------------------------------------------------------------

/** x - trunc (x). A phase moves by less than one step at a time, so it is
    nearly always in (0, 2), where the truncation is 0 or 1: those two cases
    without the truncation, which sat on the phase's chain from sample to
    sample. The results are those of x - trunc (x) (a zero, whose sign that
    form sets, takes it too). */
float Fraction (float x) noexcept
{
    if (x >= 1.0f && x < 2.0f)
        return x - 1.0f;
    if (x > 0.0f && x < 1.0f)
        return x;
    return x - std::trunc (x);
}
float Square (float phase) noexcept { return (2.0f * phase - 1.0f) * (2.0f * phase - 1.0f); }

// Successive values of the parabola (2p - 1)^2 are subtracted, and the difference is a saw with
// weakened aliasing. The difference grows with the frequency, so the scale divides by it, which
// leaves a level of about +-0.375. At 480 Hz and 48000 Hz the scale is about 9.42, and moving from
// p = 0.75 to 0.76 gives 0.0204 x 9.42 = 0.192.
void RenderSawDpw (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        const float f = b.frequencies[j];
        const float e = f * 0.5f * b.reciprocal;
        float& p = s.parabolaPhase[0];
        p = Fraction (p + e);
        p = Fraction (p + e);
        const float square = Square (p);
        ring.samples[ring.write] = (square - s.parabolaSquare[0]) * 0.09375f * b.sampleRate / ((1.0f - e) * f);
        s.parabolaSquare[0] = square;
        ring.write = (ring.write + 1) & OscillatorRing::mask;
    }
}

void RenderPulseDpw (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    // After a reset the second parabola may not match the first. Without seeding its phase and
    // square from the first phase and the width, the first difference below would be taken against
    // an unrelated value and come out as a spike.
    if (s.resetParabola != 0)
    {
        s.parabolaPhase[1] = Fraction (s.parabolaPhase[0] + s.previousWidth + b.frequencies[0] * 0.5f * b.reciprocal);
        s.parabolaSquare[1] = Square (s.parabolaPhase[1]);
    }
    for (int j = 0; j < frames; ++j)
    {
        const float f = b.frequencies[j];
        const float e = f * 0.5f * b.reciprocal;
        const float width = s.previousWidth + (b.smoothedWidth - s.previousWidth) * (float) (j + 1) / (float) frames;
        const float scale = 0.09375f * b.sampleRate / ((1.0f - e) * f);
        float& p = s.parabolaPhase[0];
        p = Fraction (p + e);
        p = Fraction (p + e);
        const float first = Square (p);
        // A pulse is the difference of two saws set apart by the width. The second phase is
        // derived from the first on every sample, so the two cannot drift apart while the width
        // glides.
        s.parabolaPhase[1] = Fraction (p + width);
        const float second = Square (s.parabolaPhase[1]);
        const float saw1 = (first - s.parabolaSquare[0]) * scale;
        const float saw2 = (second - s.parabolaSquare[1]) * scale;
        s.parabolaSquare[0] = first;
        s.parabolaSquare[1] = second;
        // RenderOutput mixes this plain saw into the triangle waves of some models, so it has to
        // be left here before that runs.
        s.scratch[j] = saw1;
        ring.samples[ring.write] = saw1 - saw2;
        ring.write = (ring.write + 1) & OscillatorRing::mask;
    }
    s.previousWidth = b.smoothedWidth;
}

// The block family's corrected saw with an exact frequency and period for each sample. It reads
// the sync positions without a null test; Generate calls it only when they are present.
void RenderSawBlepSyncPerSample (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        const float f = b.frequencies[j];
        const float increment = f * b.reciprocal;
        s.sawPhase -= increment;
        ring.samples[ring.write] = s.sawPhase;
        const float o = b.sync[j];
        if (o != 0.0f)
        {
            const float newPhase = 0.5f - s.lastIncrement * o / 64.0f;
            AddCorrection (ring, s.stepTable, newPhase - s.sawPhase, o);
            s.sawPhase = newPhase;
        }
        else if (s.sawPhase < -0.5f)
        {
            const float x = (-0.5f - s.sawPhase) * (b.sampleRate / f) * 64.0f;
            s.sawPhase += 1.0f;
            AddCorrection (ring, s.stepTable, 1.0f, x);
        }
        ring.write = (ring.write + 1) & OscillatorRing::mask;
        s.lastIncrement = increment;
    }
}

// The frequency may change on each sample, which rules out the fixed-step recurrence of
// RenderSine, so the sine is evaluated directly.
void RenderSinePerSample (OscillatorState& s, OscillatorRing& ring, const BlockContext& b) noexcept
{
    float phase = s.sinePhase;
    for (int j = 0; j < frames; ++j)
    {
        phase = VoiceDsp::ReducePhase (phase);
        ring.samples[j] = 0.5f * std::sin (phase);
        phase += VoiceDsp::twoPi * b.frequencies[j] * b.reciprocal;
    }
    s.sinePhase = phase;
}

// The parabola generators cannot place a reset inside a sample, so a synced saw or pulse takes the
// step-corrected versions. Triangle waves start as a pulse that RenderOutput integrates, and
// Process selects the per-sample family for them. Noise writes nothing to the ring, since
// RenderOutput makes it directly.
void Generate (OscillatorState& s, OscillatorRing& ring, int wave, bool perSample, const BlockContext& b) noexcept
{
    if (! perSample)
    {
        if (wave == saw)
            RenderSawBlep (s, ring, b);
        else if (wave == pulse)
            RenderPulseBlep (s, ring, b, false);
        else if (wave == sine)
            RenderSine (s, ring, b);
        return;
    }
    if (wave == saw)
    {
        if (b.sync != nullptr)
            RenderSawBlepSyncPerSample (s, ring, b);
        else
            RenderSawDpw (s, ring, b);
    }
    else if (wave == pulse && b.sync != nullptr)
        RenderPulseBlep (s, ring, b, true);
    else if (wave == pulse || IsTriangle (wave))
        RenderPulseDpw (s, ring, b);
    else if (wave == sine)
        RenderSinePerSample (s, ring, b);
}

/** The output stage of one wave output: gain ramp, noise, tone filter, triangle integration. */
void RenderOutput (OscillatorState& s, OscillatorRing& ring, PortBuffer* port, int wave, int model, float amplitude,
                   float range, const ModuleStateWords& block, const BlockContext& b) noexcept
{
    float out[frames];
    // The glide starts at the amplitude of the previous block. The one-shot factor applies to a
    // single call and is then set back to 1.
    float g = s.gain * s.oneShotGain;
    s.oneShotGain = 1.0f;
    const ModelConstants& constants = models[model];
    // The gain glides sample by sample; each wave then runs its own plain loop.
    float gains[frames];
    if (g + (amplitude - g) / 32.0f == g)
    {
        // Come to rest: every step of the glide gives g again.
        std::fill (std::begin (gains), std::end (gains), g);
    }
    else
    {
        for (int j = 0; j < frames; ++j)
        {
            // Each step covers 1/32 of what remains, so 32 steps from 0 towards 1 reach about
            // 0.64.
            g += (amplitude - g) / 32.0f;
            gains[j] = g;
        }
    }
    switch (wave)
    {
        case saw:
        case pulse:
        case triangle:
        case triSaw:
        {
            int read = ring.read;
            for (int j = 0; j < frames; ++j)
            {
                out[j] = wave == saw || wave == pulse ? ring.samples[read] * gains[j] * constants.sawSquareGain
                                                      : ring.samples[read] * gains[j];
                read = (read + 1) & OscillatorRing::mask;
            }
            ring.read = read;
            break;
        }
        // The sine generators fill the ring from entry 0 and have no steps to correct, so the
        // block is read from there and not through the read index.
        case sine:
            for (int j = 0; j < frames; ++j)
                out[j] = ring.samples[j] * gains[j];
            break;
        case whiteNoise:
            for (int j = 0; j < frames; ++j)
                out[j] = VoiceDsp::NoiseSample (s.waveNoise) * 0.3f * gains[j];
            break;
        case pinkNoise:
        {
            float pink[3] = { s.pink[0], s.pink[1], s.pink[2] };
            for (int j = 0; j < frames; ++j)
            {
                // Three one-pole low-passes with staggered corners plus a little of the direct
                // noise approximate the fall of 3 dB per octave that makes noise pink.
                const float u = VoiceDsp::NoiseSample (s.waveNoise) * 0.3f;
                pink[0] = VoiceDsp::Guard (0.99765f * pink[0] + 0.099046f * u);
                pink[1] = VoiceDsp::Guard (0.963f * pink[1] + 0.2965164f * u);
                pink[2] = VoiceDsp::Guard (0.57f * pink[2] + 1.0526913f * u);
                out[j] = (pink[0] + pink[1] + pink[2] + 0.1848f * u) * gains[j] * 0.125f;
            }
            std::copy (pink, pink + 3, s.pink);
            break;
        }
        default:
            std::fill (out, out + frames, 0.0f);  // codes 5, 6, 8 and 9 render nothing
            break;
    }

    if (! IsTriangle (wave) && model != 0)
    {
        // The output combines what lies above filter A, weighted by direct, with what lies below
        // filter B, weighted by lowPass. Coefficients of 1 freeze both filters; from a cleared
        // state the signal then passes with just the direct weight.
        const float cB = block.GetFloat (toneFilterB);
        const float cA = block.GetFloat (toneFilterA);
        float tone[2] = { s.tone[0], s.tone[1] };
        for (int j = 0; j < frames; ++j)
        {
            const float x = out[j];
            tone[0] = VoiceDsp::Guard ((1.0f - cB) * x + cB * tone[0]);
            tone[1] = VoiceDsp::Guard ((1.0f - cA) * x + cA * tone[1]);
            out[j] = (x - tone[1]) * constants.direct + tone[0] * constants.lowPass;
        }
        s.tone[0] = tone[0];
        s.tone[1] = tone[1];
    }

    // The low range outputs the integrator directly at +-0.5, while the other ranges scale it by
    // 0.08333, so a value carried over from one range would be wrong in the other.
    const int wholeRange = (int) range;
    if (wholeRange != s.previousRange)
    {
        s.integrator = 0.0f;
        s.leak = 0.0f;
        s.previousRange = wholeRange;
    }

    if (IsTriangle (wave))
    {
        if (range == lowFrequencyRange)
        {
            // The low range is a plain triangle, not band-limited.
            for (int j = 0; j < frames; ++j)
            {
                // The step is twice the frequency over the sample rate, so one slope of height 1
                // takes half a cycle. At 4.8 Hz and 48000 Hz it is 0.0002, which makes 5000
                // samples up and 5000 down.
                s.integrator += b.currentFrequency * s.lowRangeDirection * 2.0f * b.reciprocal;
                out[j] = g * s.integrator;
                if (s.integrator >= 0.5f || s.integrator <= -0.5f)
                    s.lowRangeDirection = -s.lowRangeDirection;
            }
        }
        else
        {
            // Folds the slow mean into the integrator. The difference of the two, which is what
            // gets output, stays the same, so there is no jump.
            if (s.resetIntegrator != 0)
            {
                s.integrator -= s.leak;
                s.leak = 0.0f;
            }
            const float cL = block.GetFloat (triangleLeak);
            for (int j = 0; j < frames; ++j)
            {
                // Weighting by the frequency cancels the longer half cycle of a lower note and
                // keeps the triangle's height constant. At 48000 Hz a pulse of +-0.375 climbs
                // about 17.3 in half a cycle, or 1.44 after scaling; that is +-0.72, just inside
                // the clamp. The leak follows the mean, and subtracting it removes the offset.
                const float v = VoiceDsp::Guard (s.integrator + b.frequencies[j] * 0.001923077f * out[j]);
                s.integrator = v;
                s.leak = VoiceDsp::Guard (s.leak * cL + (1.0f - cL) * v);
                out[j] = std::clamp ((v - s.leak) * 0.08333f, -0.75f, 0.75f);
            }
        }
        if (model != 0)
        {
            // Adds a little of the saw that RenderPulseDpw left in scratch, which tilts the
            // triangle for certain models. For the triSaw wave of model 7 the weight is 0.4 x 2 =
            // 0.8 of the gain.
            float k = 0.0f;
            if (wave == triangle)
                k = model == 1 ? 0.02f : model == 3 ? -0.005f : 0.0f;
            else
                k = model == 3 ? -0.14f : model == 7 ? 0.4f : 0.0f;
            for (int j = 0; j < frames; ++j)
                out[j] += k * 2.0f * g * s.scratch[j];
        }
    }

    // Tested at the end so that filters, noise and integrator move on even when nothing can be
    // written.
    if (VoiceModuleContext::IsWritable (port))
        std::memcpy (port->values, out, sizeof (out));
}
} // namespace

ModuleKindFunctions OscillatorModule::GetFunctions() noexcept
{
    OscillatorState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (OscillatorState);
    // Measured on an object for the same reason as in LfoModule: the state inherits data members.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int OscillatorModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    OscillatorState& s = StateOf (slot);
    s.Attach (record, voice, ModuleKinds::oscillator, &globals);
    ModuleStateWords block = VoiceModuleContext::GetBlock (s);
    const uint32_t seed = VoiceModuleContext::GetNoiseSeed (&globals);

    // Outputs 2 to 4 exist only in version-3 records and only while their wave code is not "off".
    for (int extra = 0; extra < OscillatorState::extraOutputCount; ++extra)
        if (block.GetVersion() < OscillatorParameters::outputsVersion || block.GetInt (WaveCode (extra + 1)) == outputOff)
            s.extraOutputs[extra] = nullptr;

    // A kept slot carries on with its phases, filters and ring. Otherwise everything audible is
    // cleared, so that a new note does not begin with the tail of the last one.
    if ((s.flags & ModuleSlot::keepStateFlag) == 0)
    {
        ClearRing (s.ring);
        for (OscillatorOutput* extra : s.extraOutputs)
            if (extra != nullptr)
                ClearRing (extra->ring);
        std::memset (s.pink, 0, sizeof (s.pink));
        s.previousWave = 0;
        s.previousRange = 0;
        s.resetParabola = 1;
        s.currentFrequency = 20.0f;
        s.previousFrequency = 20.0f;
        for (int pair = 0; pair < 2; ++pair)
        {
            // The two start values belong together: (2 x 0.01187 - 1)^2 is about 0.953. A square
            // that did not match its phase would make the first difference a spike.
            s.parabolaPhase[pair] = 0.01187f;
            s.parabolaSquare[pair] = 0.953f;
        }
        // The low byte of the seed gives a start phase between 0 and about 0.969, so notes with
        // different seeds do not start in step. The sync output begins at the same point.
        s.sawPhase = (float) (seed & 255u) * 0.0038f;
        s.syncPhase = s.sawPhase;
        s.pulseLevel = 0.5f;
        s.pulseCounter = 0.0f;
        s.smoothedWidth = 0.5f;
        s.previousWidth = 0.5f;
        s.sinePhase = 0.0f;
        s.sineY1 = 0.0f;
        s.sineY2 = 0.0f;
        s.integrator = 0.0f;
        s.leak = 0.0f;
        s.gain = 1.0f;
        s.oneShotGain = 1.0f;
        s.tone[0] = 0.0f;
        s.tone[1] = 0.0f;
        // Makes the first block jump to its pitch instead of gliding up from the 20 Hz set above.
        s.resetFrequency = 1;
        s.lowRangeDirection = 1.0f;
    }
    // Every note's noise starts from the engine's next seed, not from where the
    // slot's last note left it, so a render that reseeds the engine first
    // comes out the same whatever the slots played before.
    s.waveNoise = seed;

    s.stepTable = BandLimitedStepTable::Get();
    const float rate = globals.sampleRate;
    const ModelConstants& constants = models[ModelOf (block)];
    // These coefficients depend on the sample rate and are therefore worked out here, not stored
    // in the record. At 48000 Hz the leak is about 0.9923 and the drift smoothing about 0.89.
    block.SetFloat (triangleLeak, std::pow (10.0f, -160.0f / rate));
    block.SetFloat (driftSmoothing, std::pow (80.0f, -1280.0f / rate));
    if (IsTriangle (block.GetInt (WaveCode (0))))
    {
        block.SetFloat (toneFilterB, std::pow (30.0f, -480.0f / rate));
        block.SetFloat (toneFilterA, 1.0f);
    }
    else
    {
        // A tone frequency of 0 gives 0 to the power 0, which pow defines as 1, the coefficient
        // that freezes a filter. For 100 Hz at 48000 Hz the result is about 0.858.
        block.SetFloat (toneFilterB, std::pow (constants.toneB, -16.0f * constants.toneB / rate));
        block.SetFloat (toneFilterA, std::pow (constants.toneA, -16.0f * constants.toneA / rate));
    }
    s.driftNoise = 0;
    s.driftValue = 0.0f;
    s.pwmPhase = 0.0f;
    s.resetIntegrator = 1;
    // With equal indices RenderOutput would read the block Generate has just written, whose last
    // 19 entries can still be changed by a step at the start of the next block.
    if (s.ring.read == s.ring.write)
        s.ring.read = (s.ring.read + 32) & OscillatorRing::mask;
    return 0;
}

void OscillatorModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                const uint8_t* inputCounts) noexcept
{
    OscillatorState& s = StateOf (slot);
    if (s.globals == nullptr || s.stepTable == nullptr)
        return;
    const ModuleStateWords block = VoiceModuleContext::GetBlock (s);
    const float sampleRate = s.globals->sampleRate;
    const float reciprocal = s.globals->sampleRateReciprocal;

    const int wave = block.GetInt (WaveCode (0));
    // A new wave uses state the old one did not maintain, so the pitch and width jump to their
    // targets and the integrator and second parabola are seeded again.
    if (wave != s.previousWave)
    {
        s.resetFrequency = s.resetIntegrator = s.resetParabola = 1;
        s.previousWave = wave;
    }

    const bool connected = inputCounts != nullptr && connections != nullptr && sources != nullptr;
    float sums[3][4] {};
    int firstSyncConnection = 0;
    // The return value is the index of the first connection after the three summed inputs, which
    // is where the sync connections begin.
    if (connected)
        firstSyncConnection = s.SumModulationInputs (connections, sources, inputCounts, 3, sums);

    // Width, with the internal PWM.
    float width = 1.0f - block.GetFloat (pulseWidth) + sums[widthInput][0];
    if (block.GetInt (pwmOn) != 0)
    {
        s.pwmPhase = VoiceDsp::ReducePhase (s.pwmPhase);
        width += std::sin (s.pwmPhase) * block.GetFloat (pwmAmount) * 0.49f;
        s.pwmPhase += block.GetFloat (pwmRate) * VoiceDsp::twoPi * s.globals->blockSeconds;
    }
    width = std::clamp (width, 0.01f, 0.95f);
    // Moves 30 percent of the way per block, so a change from 0.5 to 0.8 gives 0.59 first. This
    // softens the jumps that block-rate modulation would make audible.
    s.smoothedWidth -= (s.smoothedWidth - width) * 0.3f;

    float amplitude = 1.0f;
    if (connected && inputCounts[amplitudeInput] > 0)
        amplitude = std::max (0.0f, sums[amplitudeInput][0]);

    // Pitch per sample: an audio source modulates every sample.
    float pitch[frames] {};
    bool audioRate = false;
    if (connected)
    {
        const float pressure = VoiceModuleContext::GetPressure (s);
        // The pitch connections come first in the list, so the index starts at 0. An audio source
        // contributes its own value to each sample and switches to the per-sample family; any
        // other source spreads its first value over the block.
        for (int c = 0; c < inputCounts[pitchInput]; ++c)
        {
            const PortBuffer* source = sources[c];
            if (source == nullptr)
                continue;
            const ModuleConnectionEntry& entry = connections[c];
            const float amount = (float) entry.amount * VoiceDsp::amountScale;
            const float base = entry.GetMode() == ModuleConnectionEntry::modeWithBase ? source->baseValue : 0.0f;
            if (source->IsAudio())
            {
                audioRate = true;
                for (int j = 0; j < frames; ++j)
                    pitch[j] += (source->values[j] + base) * amount;
            }
            else
            {
                const float value = (source->values[0] + base) * amount;
                for (int j = 0; j < frames; ++j)
                    pitch[j] += value;
            }
            if (entry.GetSourceInstance() == ModuleSlot::progInputsInstance && entry.GetSourcePort() == ModuleSlot::pressurePort)
                for (int j = 0; j < frames; ++j)
                    pitch[j] += (pressure + base) * amount;
        }
    }

    const int model = ModelOf (block);
    const VoiceModuleContext::ProgramHeaderValues header = VoiceModuleContext::GetProgramHeader (s);
    float drift[frames] {};
    if (model != 0)
    {
        const float smoothing = block.GetFloat (driftSmoothing);
        // The drift is smoothed noise, added to the frequency in Hz. Without unison detune model 3
        // has a depth of 0.35, or about 0.035 for a pulse; a detune of 1 makes it 7.5 times
        // larger.
        const float depth = (header.unisonDetune * 1.3f * 5.0f + 1.0f) * models[model].drift * (wave == pulse ? 0.099f : 1.0f);
        for (int j = 0; j < frames; ++j)
        {
            const float white = VoiceDsp::NoiseSample (s.driftNoise);
            s.driftValue = VoiceDsp::Guard (s.driftValue * smoothing + (1.0f - smoothing) * white);
            drift[j] = s.driftValue * depth;
        }
    }

    const float range = block.GetFloat (rangeSemitones);
    const float base = VoiceModuleContext::GetGlobalSettings (s).masterTune * (range == lowFrequencyRange ? 0.06f : 1.0f)
                     * block.GetFloat (pitchRatio);
    float frequencies[frames];
    float target;
    if (! audioRate)
    {
        const int voice = s.GetVoice();
        const int number = VoiceModuleContext::GetInstanceNumber (s);
        // Multiplying by 7 before the remainder scatters neighbouring voices: voices 0, 1, 2 and 3
        // get -16, -9, -2 and 5. The spread reaches about 0.16 semitones at a voice detune of 1.
        // The second line does the same for up to four instances, and a pitch sum of 1 means 48
        // semitones.
        const float semitones = (float) ((voice * 7) % 32 - 16) * 0.0625f * (header.voiceDetune * 0.6f) * 0.265f
                              + header.unisonDetune * 2.6f * ((float) ((number * 7) % 4 - 2) * 0.5f) * 0.06f
                              + pitch[0] * 48.0f;
        target = std::clamp (SemitoneToRatio120 (semitones) * base + drift[0], minimumFrequency, maximumFrequency);
        for (float& f : frequencies)
            f = target;
    }
    else
    {
        for (int j = 0; j < frames; ++j)
            frequencies[j] = std::clamp (SemitoneToRatio120 (pitch[j] * 48.0f) * base + drift[j], minimumFrequency, maximumFrequency);
        target = frequencies[0];
    }

    // The old value becomes the start of this block's ramp, so the pitch is continuous across the
    // block boundary. The new end covers 80 percent of the distance: from 100 Hz towards 200 Hz it
    // gives 180 and then 196.
    s.previousFrequency = s.currentFrequency;
    s.currentFrequency -= (s.currentFrequency - target) * 0.8f;
    if (s.resetFrequency != 0)
    {
        s.currentFrequency = s.previousFrequency = target;
        s.smoothedWidth = s.previousWidth = width;
    }
    s.smoothedWidth += drift[0] * 0.001f;
    // A triangle needs equal high and low parts in the pulse it is integrated from. This comes
    // after the drift has been added, which would otherwise unbalance them.
    if (IsTriangle (wave))
        s.smoothedWidth = 0.5f;

    const bool perSample = audioRate || model == 0 || IsTriangle (wave);
    // Based on the frequency at the start of the block; RenderPulseBlep uses it for the whole
    // block unless it runs per sample.
    s.period = sampleRate / s.previousFrequency;
    s.period64 = s.period * 64.0f;
    const float* sync = nullptr;
    if (connected && inputCounts[syncInput] > 0 && sources[firstSyncConnection] != nullptr)
        sync = sources[firstSyncConnection]->values;

    // The values are matched to the fields by position, so their order has to follow BlockContext.
    const BlockContext context { sampleRate, reciprocal, s.previousFrequency, s.currentFrequency, frequencies, sync, s.smoothedWidth };
    Generate (s, s.ring, wave, perSample, context);
    RenderOutput (s, s.ring, s.ports[0], wave, model, amplitude, range, block, context);
    for (OscillatorOutput* extra : s.extraOutputs)
    {
        if (extra == nullptr)
            continue;
        Generate (s, extra->ring, wave, perSample, context);
        RenderOutput (s, extra->ring, extra->port, wave, model, amplitude, range, block, context);
    }
    if (VoiceModuleContext::IsWritable (s.ports[1]))
        RenderSyncOut (s, *s.ports[1], context, perSample);

    // Cleared after the last output, because the generators and RenderOutput read these flags
    // during the block.
    s.resetFrequency = s.resetIntegrator = s.resetParabola = 0;
    if (VoiceModuleContext::IsWritable (s.ports[0]))
        s.ports[0]->baseValue = amplitude * 0.5f;
    // Stored last, so that the extra outputs glide from the same starting gain as the first.
    s.gain = amplitude;
}

} // namespace NORVELL_VEXEL

/*
 * Morphs between vowels by running five parallel band-passes whose centre frequencies depend on a
 * point on a two-dimensional pad. Once per block the point is moved, its closeness to each vowel
 * becomes a smoothed weight, the weights mix the vowels' formant tables, and the results become
 * filter coefficients. The sample loop then adds the filtered bands to the dry signal. Until the
 * first block has set the settled flag, smoothing is bypassed so that the filter starts on its
 * targets. Position changes are reported to the kernel at intervals.
 */
#include "VocalFilterModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "VocalFilterWords.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using State = VocalFilterState;
constexpr int vowels = State::vowelCount;
constexpr int formants = State::formantCount;
constexpr State::Point defaultVowels[vowels] { { 0.5f, 0.1f }, { 0.7f, 0.3f }, { 0.6f, 0.7f }, { 0.4f, 0.7f }, { 0.3f, 0.3f } };
// Each formant is 0.6 times as loud as the one below it.
constexpr float formantGains[formants] { 5.0f, 3.0f, 1.8f, 1.08f, 0.648f };
// Divided by the sample rate to give the share moved per block: 0.9 at 44100 Hz, and limited to 1
// for rates of 39690 Hz or less.
constexpr float weightSmoothingRate = 39690.0f;
constexpr float mixSmoothing = 0.01f;
constexpr float coefficientShare = 0.5f;
// Keeps the angle w0 above zero, as UpdateFormants divides by its sine.
constexpr float lowestFormant = 10.0f;
constexpr float flushLevel = 1e-27f;
constexpr float guard = 1e-28f;

State& StateOf (ModuleSlot& instance) noexcept { return static_cast<State&> (instance); }

float Unit (float x) noexcept
{
    // NaN fails the comparison and becomes 0, so a bad parameter word cannot reach the weights.
    return x >= 0.0f ? std::min (x, 1.0f) : 0.0f;
}

State::Point Clamped (State::Point p) noexcept
{
    return { Unit (p.x), Unit (p.y) };
}

/** This block's current point: rotated around the centre (when the LFO is on)
    at the previous block's radius, or the point last set when it was set. */
void MoveCurrentPoint (State& state, const ModuleStateWords& values) noexcept
{
    using namespace VocalFilterWords;
    float b = state.current.x - 0.5f;
    float c = state.current.y - 0.5f;
    if (values.GetInt (lfoOn) != 0)
    {
        const float cosine = values.GetFloat (rotationCosine);
        const float sine = values.GetFloat (rotationSine);
        b = cosine * b - sine * c;
        c = sine * b + cosine * c;
    }
    const float length = std::sqrt (b * b + c * c);
    // Rescaling to the stored radius keeps repeated rotation from drifting inwards or outwards. A
    // point exactly at the centre has no direction and stays there.
    if (length > 0.0f)
    {
        b *= state.radius / length;
        c *= state.radius / length;
    }
    // A changed counter means that the position was set anew, and that position wins over the
    // rotation. Testing for a difference rather than an increase also copes with a counter that
    // wraps.
    if (const int32_t changes = values.GetInt (positionChanges); changes != state.positionChanges)
    {
        state.positionChanges = changes;
        state.current = { values.GetFloat (currentX), values.GetFloat (currentY) };
    }
    else
    {
        state.current = { 0.5f + b, 0.5f + c };
    }
    // The point feeds the next block's point and radius, so a NaN or infinity would otherwise
    // persist.
    if (! std::isfinite (state.current.x) || ! std::isfinite (state.current.y))
        state.current = { 0.5f, 0.5f };
    const float dx = state.current.x - 0.5f;
    const float dy = state.current.y - 0.5f;
    state.radius = std::sqrt (dx * dx + dy * dy);
}

void UpdateWeights (State& state) noexcept
{
    // Only this copy is clamped; the stored point may circle outside the pad without its path
    // being flattened.
    const State::Point at = Clamped (state.current);
    float sum = 0.0f;
    int nearest = 0;
    // Above 2, the largest squared distance between two points on the pad, so some vowel is always
    // found nearest.
    float nearestDistance = 3.0f;
    for (int v = 0; v < vowels; ++v)
    {
        const State::Point vowel = Clamped (state.vowels[v]);
        const float d2 = (at.x - vowel.x) * (at.x - vowel.x) + (at.y - vowel.y) * (at.y - vowel.y);
        state.weights[v] = VocalFilterModule::GetWeight (d2);
        sum += state.weights[v];
        if (d2 < nearestDistance)
        {
            nearestDistance = d2;
            nearest = v;
        }
    }
    for (int v = 0; v < vowels; ++v)
    {
        // No vowel within reach: the nearest one takes the point alone.
        const float w = sum > 0.0f ? state.weights[v] / sum : (v == nearest ? 1.0f : 0.0f);
        float& s = state.smoothedWeights[v];
        s = Unit (s + (w - s) * (state.settled ? state.weightSmoothing : 1.0f));
    }
}

void UpdateFormants (State& state, float bandwidth, float period) noexcept
{
    // The upper limit is a fixed share of the sample rate, since 1 / period is the rate.
    const float highest = VocalFilterModule::highestShareOfRate / period;
    for (int i = 0; i < formants; ++i)
    {
        float f = 0.0f;
        for (int v = 0; v < vowels; ++v)
            f += state.smoothedWeights[v] * VocalFilterModule::vowelFormants[v][i];
        f = std::clamp (f, lowestFormant, highest);
        state.frequencies[i] = f;

        const float w0 = VoiceDsp::twoPi * f * period;
        const float sinW0 = std::sin (w0);
        // The usual band-pass design by bandwidth in octaves, where 0.6931472 is ln 2. The factor
        // 0.05 instead of 0.5 makes the bandwidth count in tenths of an octave, so 5.05 is about
        // half an octave.
        const float alpha = sinW0 * std::sinh (0.6931472f * 0.05f * bandwidth * w0 / sinW0);
        const float a0 = 1.0f + alpha;
        const State::Coefficients target { alpha / a0, -alpha / a0, -2.0f * std::cos (w0) / a0, (1.0f - alpha) / a0 };
        State::Coefficients& c = state.running[i];
        // After the first block, coefficients move half the remaining way per block. A point
        // between two stable second-order filters is stable too, so the blend cannot make the
        // recursion run away.
        const float share = state.settled ? coefficientShare : 1.0f;
        c.b0 += (target.b0 - c.b0) * share;
        c.b2 += (target.b2 - c.b2) * share;
        c.a1 += (target.a1 - c.a1) * share;
        c.a2 += (target.a2 - c.a2) * share;
    }
}

float Flushed (float x) noexcept
{
    return std::fabs (x) < flushLevel ? 0.0f : x;
}

void ReportPosition (State& state) noexcept
{
    if (--state.reportCountdown > 0)
        return;
    state.reportCountdown = VocalFilterModule::reportBlocks;
    // An unmoved point sends nothing, but the countdown has restarted, so the next check comes a
    // full interval later.
    if (state.current.x == state.reported.x && state.current.y == state.reported.y)
        return;
    state.reported = state.current;
    KernelMessenger* kernel = state.globals != nullptr ? state.globals->kernel : nullptr;
    KernelMessage* message = kernel != nullptr ? kernel->AllocOutgoing (VocalFilterModule::positionReportBytes) : nullptr;
    if (message == nullptr)
        return;
    const int number = state.record != nullptr ? state.record->number & 0xff : 0;
    const int row = state.record != nullptr ? state.record->trackRow : 0;
    message->words[0] = (uint32_t) VocalFilterModule::positionReportBytes;
    message->words[1] = VocalFilterModule::positionEvent;
    // The module number's low byte goes above the row: number 0x123 on row 5 gives 0x2305.
    message->words[2] = ((uint32_t) number << 8) | (uint32_t) row;
    // The coordinates travel as raw float bits in the integer words, without conversion.
    std::memcpy (&message->words[3], &state.current.x, sizeof (float));
    std::memcpy (&message->words[4], &state.current.y, sizeof (float));
}
} // namespace

ModuleKindFunctions VocalFilterModule::GetFunctions() noexcept
{
    VocalFilterState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (VocalFilterState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

float VocalFilterModule::GetWeight (float squaredDistance) noexcept
{
    // Points a distance of 1 or more away (up to sqrt 2 on the pad) weigh nothing.
    float w = 1.0f - Unit (squaredDistance);
    // Four squarings raise the value to the 16th power, so weight falls off steeply: a distance of
    // 0.5 gives 0.75^16, about 0.01.
    for (int squaring = 0; squaring < 4; ++squaring)
        w = DenormalGuard (w * w);
    return w;
}

int VocalFilterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    State& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    for (int v = 0; v < vowels; ++v)
    {
        state.vowels[v] = defaultVowels[v];
        state.weights[v] = state.smoothedWeights[v] = 0.0f;
    }
    state.current = { 0.5f, 0.5f };
    state.smoothedMix = 0.5f;
    for (int i = 0; i < formants; ++i)
    {
        state.frequencies[i] = 0.0f;
        state.running[i] = State::Coefficients();
        state.histories[i][0] = state.histories[i][1] = State::History();
    }
    state.weightSmoothing = std::min (1.0f, weightSmoothingRate / EffectMemory::GetSampleRate (state));
    state.radius = 0.0f;
    state.positionChanges = 0;
    state.reportCountdown = reportBlocks;
    // Lies off the pad, so a point resting at the centre is still reported once.
    state.reported = { -2.0f, -2.0f };
    // Makes the first block take weights, coefficients and mix at full step, replacing the start
    // values set here.
    state.settled = false;
    return 0;
}

void VocalFilterModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                       int frameCount) noexcept
{
    State& state = StateOf (instance);
    const EffectOutputPair outputs = EffectModule::GetWritableOutputs (state);
    if (outputs.IsEmpty())
        return;

    using namespace VocalFilterWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    for (int v = 0; v < vowels; ++v)
        state.vowels[v] = Clamped ({ values.GetFloat (VowelX (v)), values.GetFloat (VowelY (v)) });
    // Resonance 0 gives 5.05 and 1 gives 0.05; the remainder keeps the band-pass from closing to
    // zero width.
    const float bandwidth = (1.0f - Unit (values.GetFloat (resonance))) * 5.0f + 0.05f;
    const float mixTarget = Unit (values.GetFloat (dryWet));

    // The order matters: weights need the moved point and formants need the new weights. The
    // settled flag is set only after the mix below, as all these steps read it.
    MoveCurrentPoint (state, values);
    UpdateWeights (state);
    UpdateFormants (state, bandwidth, 1.0f / EffectMemory::GetSampleRate (state));

    state.smoothedMix += (mixTarget - state.smoothedMix) * (state.settled ? mixSmoothing : 1.0f);
    state.settled = true;
    const float m = state.smoothedMix;
    const float* in[2] = { inputs.left, inputs.right };
    float* out[2] = { outputs.left, outputs.right };
    for (int i = 0; i < frameCount; ++i)
    {
        // Both channels are read before either is written, so the outputs may share the inputs'
        // buffers.
        const float x[2] = { in[0][i], in[1][i] };
        for (int ch = 0; ch < 2; ++ch)
        {
            float sum = 0.0f;
            for (int f = 0; f < formants; ++f)
            {
                const State::Coefficients& c = state.running[f];
                State::History& h = state.histories[f][ch];
                // There is no h.x1 term because this band-pass has b1 = 0. The tiny guard keeps a
                // decaying recursion out of the slow denormal range and is taken off again before
                // the result is stored.
                const float y = c.b0 * x[ch] + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2 + guard;
                h.x2 = h.x1;
                h.x1 = x[ch];
                h.y2 = Flushed (h.y1);
                h.y1 = Flushed (y - guard);
                sum += formantGains[f] * m * h.y1;
            }
            out[ch][i] = x[ch] * (1.0f - m) + sum;
        }
    }
    ReportPosition (state);
}

} // namespace NORVELL_VEXEL

#include "PlateReverbCore.h"

#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float randomScale = 1.0f / 32767.0f;
constexpr float diffuserMilliseconds = 15.0f;
constexpr float diffusion = 0.68f;
constexpr float longerComb = 1.005f;
constexpr float leftChainScale = 0.21f;
constexpr float rightChainScale = 0.22f;
constexpr float modulatorHold = 5000.0f;
constexpr float modulatorShare = 1.0f / 5001.0f;
constexpr int32_t shortestPeriod = 22188;
constexpr float periodRange = 22768.0f;

/** The base time i (0 to 10) in ms: 80 / 2^((10 - i) / 11), 42.6 to 80 ms. */
double BaseTime (int i) noexcept
{
    return 80.0 / std::pow (2.0, (double) (10 - i) / 11.0);
}

int LengthOf (float rate, double milliseconds) noexcept
{
    return std::max (2, (int) ((double) rate * milliseconds * 0.001));
}

struct Layout
{
    int preDelay;
    int diffuser;
    int combA[PlateReverbCore::combPairs];
    int combB[PlateReverbCore::combPairs];
    int left[PlateReverbCore::allpassStages];
    int right[PlateReverbCore::allpassStages];

    explicit Layout (float rate) noexcept
    {
        preDelay = std::max (2, (int) rate);
        diffuser = LengthOf (rate, diffuserMilliseconds);
        for (int i = 0; i < PlateReverbCore::combPairs; ++i)
        {
            const int longer = LengthOf (rate, BaseTime (i) * longerComb);
            const int shorter = LengthOf (rate, BaseTime (i));
            // Pair 0 gives A the longer comb; the longer one alternates from pair to pair.
            combA[i] = i % 2 == 0 ? longer : shorter;
            combB[i] = i % 2 == 0 ? shorter : longer;
        }
        for (int k = 0; k < PlateReverbCore::allpassStages; ++k)
        {
            left[k] = LengthOf (rate, BaseTime (4 + k) * leftChainScale);
            right[k] = LengthOf (rate, BaseTime (4 + k) * rightChainScale);
        }
    }

    int64_t Total() const noexcept
    {
        int64_t total = preDelay + diffuser;
        for (int i = 0; i < PlateReverbCore::combPairs; ++i)
            total += combA[i] + combB[i];
        for (int k = 0; k < PlateReverbCore::allpassStages; ++k)
            total += left[k] + right[k];
        return total;
    }
};

int Wrap (int index, int length) noexcept
{
    // The reads reach less than one length back or ahead: one step brings them
    // into the line without the division, which ran some twenty times a sample.
    if (index < 0)
        index += length;
    else if (index >= length)
        index -= length;
    if ((unsigned) index >= (unsigned) length)
    {
        index %= length;
        index = index < 0 ? index + length : index;
    }
    return index;
}
} // namespace

int64_t PlateReverbCore::GetMemoryFloats (float rate) noexcept
{
    return Layout (rate).Total();
}

float PlateReverbCore::Line::ReadInterpolated (float q, float& previous) const noexcept
{
    const float position = (float) (length - 2) * q + 1.0f;
    const float whole = std::floor (position);
    const int i0 = Wrap (write - (int) whole, length);
    const int i1 = Wrap (i0 - 1, length);
    const float c = 1.0f - (position - whole);
    const float y = samples[i0] * c + samples[i1] - c * previous;
    previous = y;
    return y;
}

void PlateReverbCore::Line::Push (float value) noexcept
{
    samples[write] = value;
    if (++write >= length)
        write = 0;
}

float PlateReverbCore::FilterStages::Run (float x, float value, float scale) noexcept
{
    if (value != cutoff)
    {
        cutoff = value;
        const float f = (scale * value) * (scale * value);
        k = 3.6f * f - 1.6f * f * f - 1.0f;
        p = (k + 1.0f) * 0.5f;
    }
    for (int s = 0; s < 2; ++s)
    {
        const float y = (x + input[s]) * p - k * output[s];
        input[s] = x;
        output[s] = y;
        x = y;
    }
    return x;
}

float PlateReverbCore::NextRandom() noexcept
{
    return random != nullptr ? (float) random->NextRandom15() * randomScale : 0.0f;
}

int32_t PlateReverbCore::NextPeriod() noexcept
{
    return shortestPeriod + (int32_t) (NextRandom() * periodRange);
}

bool PlateReverbCore::Init (float rate, float* memory, int64_t capacity, KernelGlobals* randomSource) noexcept
{
    random = randomSource;
    const Layout layout (rate);
    if (memory == nullptr || layout.Total() > capacity)
        return false;
    std::fill (memory, memory + layout.Total(), 0.0f);

    float* next = memory;
    auto take = [&next] (Line& line, int length) {
        line.samples = next;
        line.length = length;
        line.write = 0;
        next += length;
    };
    take (preDelay, layout.preDelay);
    take (diffuser, layout.diffuser);
    diffuserInterpolation = 0.0f;
    for (int i = 0; i < combPairs; ++i)
    {
        const float gain = (float) std::pow (std::pow (0.75, BaseTime (i) / 80.0), 44100.0 / (double) rate);
        for (Comb* comb : { &combsA[i], &combsB[i] })
        {
            take (comb->line, comb == &combsA[i] ? layout.combA[i] : layout.combB[i]);
            comb->gain = gain;
            comb->interpolation = comb->damped = 0.0f;
            comb->modulator = Modulator();
            comb->modulator.period = NextPeriod();
        }
    }
    for (int k = 0; k < allpassStages; ++k)
    {
        take (allpassLeft[k], layout.left[k]);
        take (allpassRight[k], layout.right[k]);
    }
    highCut = FilterStages();
    lowCut = FilterStages();
    cutoffScale = rate > 0.0f ? std::min (1.0f, 44100.0f / rate) : 1.0f;
    return true;
}

float PlateReverbCore::RunComb (Comb& comb, float input, float damping, float feedback, float position, float roomFeedback) noexcept
{
    Modulator& m = comb.modulator;
    if (m.period > 0 && m.counter % (uint32_t) m.period == 0)
    {
        m.target = NextRandom();
        m.period = NextPeriod();
    }
    ++m.counter;
    m.value = (modulatorHold * m.value + m.target) * modulatorShare;

    const float q = std::clamp (position + 0.012f * roomFeedback * m.value, 0.0f, 1.0f);
    const float y = comb.line.ReadInterpolated (q, comb.interpolation);
    const float e = comb.gain * damping;
    comb.damped = (1.0f - e) * y + e * comb.damped;
    comb.line.Push (comb.damped * feedback + input);
    return y;
}

void PlateReverbCore::Step (float left, float right, const PlateReverbControls& controls, float& wetLeft, float& wetRight) noexcept
{
    const float fb = 1.0f - (1.0f - controls.roomSize) * (1.0f - controls.roomSize) * (1.0f - controls.roomSize);
    const float x = left + right;
    const float r = NextRandom();

    const int delay = (int) std::floor ((float) (preDelay.length - 2) * controls.preDelay * controls.preDelay + 1.0f);
    const float y0 = preDelay.samples[Wrap (preDelay.write - delay, preDelay.length)];
    preDelay.Push (x + r * 1e-9f);

    const float g = diffusion * (0.97f + 0.03f * r);
    const float d = diffuser.ReadInterpolated (0.99f * fb + 0.01f, diffuserInterpolation);
    const float w = y0 + g * d;
    diffuser.Push (w);
    const float y1 = d - g * w;

    const float u = std::clamp ((0.2f * y1 + y0) * 0.2f, -1.0f, 1.0f);
    const float h = std::clamp (highCut.Run (u, controls.highCut, cutoffScale), -1.0f, 1.0f);
    const float highPassed = h - lowCut.Run (h, controls.lowCut * 0.95f + 0.05f, cutoffScale);

    const float dmp = 0.95f * controls.damp * controls.damp;
    const float fbc = 0.97f * fb;
    const float positionA = 0.6f * fbc + 0.395f;
    const float positionB = 0.6f * fbc + 0.398f;
    float sumA = 0.0f, sumB = 0.0f;
    for (int i = 0; i < combPairs; ++i)
    {
        sumA += RunComb (combsA[i], highPassed, dmp + 0.05f * NextRandom(), fbc, positionA, fb);
        sumB += RunComb (combsB[i], highPassed, dmp + 0.05f * NextRandom(), fbc, positionB, fb);
    }

    auto chain = [] (Line (&stages)[allpassStages], float in) {
        for (Line& stage : stages)
        {
            const float delayed = stage.samples[stage.write];
            const float v = in + diffusion * delayed;
            stage.Push (v);
            in = delayed - diffusion * v;
        }
        return in;
    };
    const float outA = chain (allpassLeft, sumA);
    const float outB = chain (allpassRight, sumB);

    const float wet2 = controls.wet * controls.wet;
    const float a = (1.0f + controls.stereo) * 0.5f * wet2;
    const float b = (1.0f - controls.stereo) * 0.5f * wet2;
    wetLeft = outA * a + outB * b;
    wetRight = outB * a + outA * b;
}

} // namespace NORVELL_VEXEL

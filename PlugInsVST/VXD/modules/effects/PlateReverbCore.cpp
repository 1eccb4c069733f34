#include "PlateReverbCore.h"

#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <array>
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
    // into the line without the division, which ran some twenty times a
    // sample, and without a branch (a negative index is never also past the end).
    index += length & -(int) (index < 0);
    index -= length & -(int) (index >= length);
    if ((unsigned) index >= (unsigned) length) [[unlikely]]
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

void PlateReverbCore::DrawComb (int c, int s, BlockValues& values, uint32_t* state) noexcept
{
    const auto draw = [state] () noexcept { return state != nullptr ? (float) KernelGlobals::NextRandom15 (*state) * randomScale : 0.0f; };
    values.damping[c][s] = draw();
    Modulator& m = CombAt (c).modulator;
    if (m.period > 0 && m.counter == m.nextDraw)
    {
        m.target = draw();
        m.period = shortestPeriod + (int32_t) (draw() * periodRange);
        // The next multiple of the new period; past the counter's range, its wrap to 0.
        const uint64_t next = ((uint64_t) m.counter / (uint32_t) m.period + 1) * (uint32_t) m.period;
        m.nextDraw = next > 0xffffffffu ? 0u : (uint32_t) next;
    }
    ++m.counter;
    values.targets[c][s] = m.target;
}

void PlateReverbCore::DrawBlock (BlockValues& values) noexcept
{
    // The draws of every sample in the order the sample takes them: its noise,
    // then comb by comb (A0, B0, A1, ...) the damping's and, when its modulator's
    // period comes round (counter % period == 0), the new target's and the next
    // period's. The generator's state and the counters stay in registers for it.
    if (random == nullptr)
    {
        for (int s = 0; s < values.count; ++s)
        {
            values.noise[s] = 0.0f;
            for (int c = 0; c < combCount; ++c)
                DrawComb (c, s, values, nullptr);
        }
        return;
    }
    // Most blocks draw no new target: then every sample takes eleven draws,
    // and the eleven states of a sample are reached from its first at once
    // (each is a whole number of steps from it) rather than one after the other.
    bool targetsDrawn = false;
    for (int c = 0; c < combCount; ++c)
    {
        const Modulator& m = CombAt (c).modulator;
        targetsDrawn = targetsDrawn || (m.period > 0 && m.nextDraw - m.counter < (uint32_t) values.count);
    }
    uint32_t state = random->randomState;
    if (! targetsDrawn)
    {
        DrawBlockWithoutTargets (values, state);
        random->randomState = state;
        return;
    }
    for (int s = 0; s < values.count; ++s)
    {
        values.noise[s] = (float) KernelGlobals::NextRandom15 (state) * randomScale;
        for (int c = 0; c < combCount; ++c)
            DrawComb (c, s, values, &state);
    }
    random->randomState = state;
}

void PlateReverbCore::DrawBlockWithoutTargets (BlockValues& values, uint32_t& state) noexcept
{
    static constexpr int drawsPerSample = 1 + combCount;
    static constexpr auto leaps = []
    {
        std::array<KernelGlobals::RandomLeap, drawsPerSample + 1> table {};
        for (int k = 0; k <= drawsPerSample; ++k)
            table[(size_t) k] = KernelGlobals::LeapOf (k);
        return table;
    }();
    const auto draw = [] (uint32_t first, int k) noexcept {
        return (float) KernelGlobals::Random15Of (leaps[(size_t) k].multiplier * first + leaps[(size_t) k].increment) * randomScale;
    };
    for (int s = 0; s < values.count; ++s)
    {
        values.noise[s] = draw (state, 1);
        for (int c = 0; c < combCount; ++c)
            values.damping[c][s] = draw (state, 2 + c);
        state = leaps[drawsPerSample].multiplier * state + leaps[drawsPerSample].increment;
    }
    for (int c = 0; c < combCount; ++c)
    {
        Modulator& m = CombAt (c).modulator;
        m.counter += (uint32_t) values.count;
        for (int s = 0; s < values.count; ++s)
            values.targets[c][s] = m.target;
    }
}

void PlateReverbCore::RunModulators (BlockValues& values) noexcept
{
    // The ten glides side by side, sample after sample.
    float glide[combCount];
    for (int c = 0; c < combCount; ++c)
        glide[c] = CombAt (c).modulator.value;
    for (int s = 0; s < values.count; ++s)
        for (int c = 0; c < combCount; ++c)
        {
            glide[c] = (modulatorHold * glide[c] + values.targets[c][s]) * modulatorShare;
            values.modulations[c][s] = glide[c];
        }
    for (int c = 0; c < combCount; ++c)
        CombAt (c).modulator.value = glide[c];
}

void PlateReverbCore::RunFront (const float* left, const float* right, const float* roomSizes, const PlateReverbControls& controls,
                                BlockValues& values) noexcept
{
    const int delay = (int) std::floor ((float) (preDelay.length - 2) * controls.preDelay * controls.preDelay + 1.0f);
    for (int s = 0; s < values.count; ++s)
    {
        const float room = roomSizes[s];
        const float fb = 1.0f - (1.0f - room) * (1.0f - room) * (1.0f - room);
        const float x = left[s] + right[s];
        const float r = values.noise[s];

        const float y0 = preDelay.samples[Wrap (preDelay.write - delay, preDelay.length)];
        preDelay.Push (x + r * 1e-9f);

        const float g = diffusion * (0.97f + 0.03f * r);
        const float d = diffuser.ReadInterpolated (0.99f * fb + 0.01f, diffuserInterpolation);
        const float w = y0 + g * d;
        diffuser.Push (w);
        const float y1 = d - g * w;

        const float u = std::clamp ((0.2f * y1 + y0) * 0.2f, -1.0f, 1.0f);
        const float h = std::clamp (highCut.Run (u, controls.highCut, cutoffScale), -1.0f, 1.0f);
        values.highPassed[s] = h - lowCut.Run (h, controls.lowCut * 0.95f + 0.05f, cutoffScale);
        values.feedback[s] = fb;
        values.combFeedback[s] = 0.97f * fb;
    }
}

namespace
{
/** One comb's line and recursions in registers for a block. */
struct CombRun
{
    float* samples;
    int32_t length;
    int32_t write;
    float interpolation;
    float damped;
    float gain;

    /** Line::ReadInterpolated at q, then the damping and the write of the comb's input. */
    [[gnu::always_inline]] float Sample (float q, float e, float feedback, float input) noexcept
    {
        // q lies in [0, 1], so the position is at least 1: its whole part is its floor.
        const float position = (float) (length - 2) * q + 1.0f;
        const int wholeSamples = (int) position;
        const float whole = (float) wholeSamples;
        const int i0 = Wrap (write - wholeSamples, length);
        const int i1 = Wrap (i0 - 1, length);
        const float c = 1.0f - (position - whole);
        const float y = samples[i0] * c + samples[i1] - c * interpolation;
        interpolation = y;
        damped = (1.0f - e) * y + e * damped;
        samples[write] = damped * feedback + input;
        if (++write >= length)
            write = 0;
        return y;
    }
};
} // namespace

void PlateReverbCore::RunCombPair (int pair, float damp, const float (&positions)[2][maximumBlock], BlockValues& values) noexcept
{
    // The pair's two combs in one loop, so that one's recursions fill the other's waits.
    Comb* combs[2] = { &combsA[pair], &combsB[pair] };
    CombRun runs[2];
    for (int k = 0; k < 2; ++k)
        runs[k] = { combs[k]->line.samples, combs[k]->line.length, combs[k]->line.write, combs[k]->interpolation, combs[k]->damped, combs[k]->gain };
    const int a = 2 * pair, b = 2 * pair + 1;
    for (int s = 0; s < values.count; ++s)
    {
        const float fb = values.feedback[s];
        const float qa = std::clamp (positions[0][s] + 0.012f * fb * values.modulations[a][s], 0.0f, 1.0f);
        const float qb = std::clamp (positions[1][s] + 0.012f * fb * values.modulations[b][s], 0.0f, 1.0f);
        const float ea = runs[0].gain * (damp + 0.05f * values.damping[a][s]);
        const float eb = runs[1].gain * (damp + 0.05f * values.damping[b][s]);
        values.combOutputs[a][s] = runs[0].Sample (qa, ea, values.combFeedback[s], values.highPassed[s]);
        values.combOutputs[b][s] = runs[1].Sample (qb, eb, values.combFeedback[s], values.highPassed[s]);
    }
    for (int k = 0; k < 2; ++k)
    {
        combs[k]->line.write = runs[k].write;
        combs[k]->interpolation = runs[k].interpolation;
        combs[k]->damped = runs[k].damped;
    }
}

void PlateReverbCore::RunChain (Line (&stages)[allpassStages], float* samples, int count) noexcept
{
    // Stage after stage over the block: a stage reads its line before it writes
    // it, index by index, and what the stage before it gave.
    for (Line& stage : stages)
        for (int s = 0; s < count;)
        {
            const int run = std::min (count - s, stage.length - stage.write);
            float* line = stage.samples + stage.write;
            for (int j = 0; j < run; ++j)
            {
                const float delayed = line[j];
                const float v = samples[s + j] + diffusion * delayed;
                line[j] = v;
                samples[s + j] = delayed - diffusion * v;
            }
            s += run;
            stage.write += run;
            if (stage.write >= stage.length)
                stage.write = 0;
        }
}

void PlateReverbCore::Process (const float* left, const float* right, const float* roomSizes, const float* wets,
                               const PlateReverbControls& controls, float* wetLeft, float* wetRight, int count) noexcept
{
    BlockValues& values = block;
    values.count = std::clamp (count, 0, (int) maximumBlock);
    DrawBlock (values);
    RunFront (left, right, roomSizes, controls, values);

    const float dmp = 0.95f * controls.damp * controls.damp;
    float positions[2][maximumBlock];
    for (int s = 0; s < values.count; ++s)
    {
        positions[0][s] = 0.6f * values.combFeedback[s] + 0.395f;
        positions[1][s] = 0.6f * values.combFeedback[s] + 0.398f;
    }
    RunModulators (values);
    for (int pair = 0; pair < combPairs; ++pair)
        RunCombPair (pair, dmp, positions, values);

    for (int side = 0; side < 2; ++side)
    {
        float* sum = values.chains[side];
        for (int s = 0; s < values.count; ++s)
        {
            float total = 0.0f;
            for (int c = side; c < combCount; c += 2)
                total += values.combOutputs[c][s];
            sum[s] = total;
        }
    }
    RunChain (allpassLeft, values.chains[0], values.count);
    RunChain (allpassRight, values.chains[1], values.count);

    for (int s = 0; s < values.count; ++s)
    {
        const float outA = values.chains[0][s];
        const float outB = values.chains[1][s];
        const float wet2 = wets[s] * wets[s];
        const float a = (1.0f + controls.stereo) * 0.5f * wet2;
        const float b = (1.0f - controls.stereo) * 0.5f * wet2;
        wetLeft[s] = outA * a + outB * b;
        wetRight[s] = outB * a + outA * b;
    }
}

} // namespace NORVELL_VEXEL

#include "PlateReverbCore.h"

#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <emmintrin.h>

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

void PlateReverbCore::FilterStages::SetCutoff (float value, float scale) noexcept
{
    if (value != cutoff)
    {
        cutoff = value;
        const float f = (scale * value) * (scale * value);
        k = 3.6f * f - 1.6f * f * f - 1.0f;
        p = (k + 1.0f) * 0.5f;
    }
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
    // The lines' positions and the filters' states in locals for the block:
    // the stores into the lines cannot then make the compiler reload them.
    const int delay = (int) std::floor ((float) (preDelay.length - 2) * controls.preDelay * controls.preDelay + 1.0f);
    float* const delayed = preDelay.samples;
    const int32_t delayLength = preDelay.length;
    int32_t delayWrite = preDelay.write;
    float* const diffused = diffuser.samples;
    const int32_t diffuserLength = diffuser.length;
    const float diffuserSpan = (float) (diffuserLength - 2);
    int32_t diffuserWrite = diffuser.write;
    float previous = diffuserInterpolation;
    // The cutoffs hold for the block: their coefficients are worked out once.
    highCut.SetCutoff (controls.highCut, cutoffScale);
    lowCut.SetCutoff (controls.lowCut * 0.95f + 0.05f, cutoffScale);
    FilterStages high = highCut, low = lowCut;

    // What no sample's recursion feeds, four samples at a time (lane by lane
    // the operations of one sample), then the recursions sample by sample.
    alignas (16) float pushes[maximumBlock], gains[maximumBlock], weights[maximumBlock];
    alignas (16) int32_t wholes[maximumBlock];
    const int count = values.count;
    const int vectorCount = count & ~3;
    const __m128 one = _mm_set1_ps (1.0f);
    for (int s = 0; s < vectorCount; s += 4)
    {
        const __m128 open = _mm_sub_ps (one, _mm_loadu_ps (roomSizes + s));
        const __m128 fb = _mm_sub_ps (one, _mm_mul_ps (_mm_mul_ps (open, open), open));
        const __m128 r = _mm_loadu_ps (values.noise + s);
        _mm_store_ps (pushes + s, _mm_add_ps (_mm_add_ps (_mm_loadu_ps (left + s), _mm_loadu_ps (right + s)), _mm_mul_ps (r, _mm_set1_ps (1e-9f))));
        _mm_store_ps (gains + s, _mm_mul_ps (_mm_set1_ps (diffusion), _mm_add_ps (_mm_set1_ps (0.97f), _mm_mul_ps (_mm_set1_ps (0.03f), r))));
        const __m128 position = _mm_add_ps (
            _mm_mul_ps (_mm_set1_ps (diffuserSpan), _mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.99f), fb), _mm_set1_ps (0.01f))), one);
        _mm_storeu_ps (values.feedback + s, fb);
        _mm_storeu_ps (values.combFeedback + s, _mm_mul_ps (_mm_set1_ps (0.97f), fb));
        // From 1 up the whole part is the truncation; elsewhere (never, from a
        // room between 0 and 1) the floor, sample by sample.
        const __m128 inRange = _mm_and_ps (_mm_cmpge_ps (position, one), _mm_cmplt_ps (position, _mm_set1_ps (2147483648.0f)));
        if (_mm_movemask_ps (inRange) == 0xf) [[likely]]
        {
            const __m128i whole = _mm_cvttps_epi32 (position);
            _mm_store_si128 (reinterpret_cast<__m128i*> (wholes + s), whole);
            _mm_store_ps (weights + s, _mm_sub_ps (one, _mm_sub_ps (position, _mm_cvtepi32_ps (whole))));
        }
        else
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, position);
            for (int k = 0; k < 4; ++k)
            {
                const float whole = std::floor (lanes[k]);
                wholes[s + k] = (int) whole;
                weights[s + k] = 1.0f - (lanes[k] - whole);
            }
        }
    }
    for (int s = vectorCount; s < count; ++s)
    {
        const float room = roomSizes[s];
        const float fb = 1.0f - (1.0f - room) * (1.0f - room) * (1.0f - room);
        const float r = values.noise[s];
        pushes[s] = left[s] + right[s] + r * 1e-9f;
        gains[s] = diffusion * (0.97f + 0.03f * r);
        const float position = diffuserSpan * (0.99f * fb + 0.01f) + 1.0f;
        const float whole = std::floor (position);
        wholes[s] = (int) whole;
        weights[s] = 1.0f - (position - whole);
        values.feedback[s] = fb;
        values.combFeedback[s] = 0.97f * fb;
    }

    for (int s = 0; s < count; ++s)
    {
        const float y0 = delayed[Wrap (delayWrite - delay, delayLength)];
        delayed[delayWrite] = pushes[s];
        if (++delayWrite >= delayLength)
            delayWrite = 0;

        // The diffuser's allpass-interpolated read (see the comb).
        const float g = gains[s];
        const float c = weights[s];
        const int i0 = Wrap (diffuserWrite - wholes[s], diffuserLength);
        const int i1 = Wrap (i0 - 1, diffuserLength);
        const float d = diffused[i0] * c + diffused[i1] - c * previous;
        previous = d;
        const float w = y0 + g * d;
        diffused[diffuserWrite] = w;
        if (++diffuserWrite >= diffuserLength)
            diffuserWrite = 0;
        const float y1 = d - g * w;

        const float u = std::clamp ((0.2f * y1 + y0) * 0.2f, -1.0f, 1.0f);
        const float h = std::clamp (high.Run (u), -1.0f, 1.0f);
        values.highPassed[s] = h - low.Run (h);
    }
    preDelay.write = delayWrite;
    diffuser.write = diffuserWrite;
    diffuserInterpolation = previous;
    highCut = high;
    lowCut = low;
}

namespace
{
/** Wrap for four indices at once; a lane the one step leaves outside the line
    (never, for the reads the combs make) takes the scalar form. */
inline __m128i WrapLanes (__m128i index, int32_t length) noexcept
{
    const __m128i lengths = _mm_set1_epi32 (length);
    const __m128i last = _mm_set1_epi32 (length - 1);
    index = _mm_add_epi32 (index, _mm_and_si128 (lengths, _mm_cmplt_epi32 (index, _mm_setzero_si128())));
    index = _mm_sub_epi32 (index, _mm_and_si128 (lengths, _mm_cmpgt_epi32 (index, last)));
    const __m128i outside = _mm_or_si128 (_mm_cmplt_epi32 (index, _mm_setzero_si128()), _mm_cmpgt_epi32 (index, last));
    if (_mm_movemask_epi8 (outside) != 0) [[unlikely]]
    {
        alignas (16) int32_t lanes[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (lanes), index);
        for (int32_t& lane : lanes)
            lane = Wrap (lane, length);
        index = _mm_load_si128 (reinterpret_cast<const __m128i*> (lanes));
    }
    return index;
}
} // namespace

void PlateReverbCore::RunCombs (float damp, const float (&positions)[2][maximumBlock], BlockValues& values) noexcept
{
    // What a comb's recursion reads depends on no sample before it: the reads'
    // indices, weights and dampings of every comb and sample first, four
    // samples at a time (the same operations as one sample's, lane by lane);
    // then the combs' recursions side by side, sample after sample, each
    // comb's reads and writes in its order.
    CombSchedule& schedule = values.schedule;
    const int count = values.count;
    const int vectorCount = count & ~3;
    for (int c = 0; c < combCount; ++c)
    {
        Comb& comb = CombAt (c);
        const float* position = positions[c % 2];
        const float* modulation = values.modulations[c];
        const float* damping = values.damping[c];
        const float span = (float) (comb.line.length - 2);
        const int32_t length = comb.line.length;
        int32_t write = comb.line.write;
        for (int s = 0; s < count; ++s)
        {
            schedule.writes[c][s] = write;
            if (++write >= length)
                write = 0;
        }
        comb.line.write = write;

        const __m128 spans = _mm_set1_ps (span), gains = _mm_set1_ps (comb.gain), damps = _mm_set1_ps (damp);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
        for (int s = 0; s < vectorCount; s += 4)
        {
            const __m128 wander = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.012f), _mm_loadu_ps (values.feedback + s)), _mm_loadu_ps (modulation + s));
            // max (0, x) then min (1, x) take x when it is NaN, as the clamp does.
            const __m128 q = _mm_min_ps (one, _mm_max_ps (zero, _mm_add_ps (_mm_loadu_ps (position + s), wander)));
            const __m128 e = _mm_mul_ps (gains, _mm_add_ps (damps, _mm_mul_ps (_mm_set1_ps (0.05f), _mm_loadu_ps (damping + s))));
            const __m128 where = _mm_add_ps (_mm_mul_ps (spans, q), one);
            const __m128i whole = _mm_cvttps_epi32 (where);
            _mm_store_ps (schedule.weights[c] + s, _mm_sub_ps (one, _mm_sub_ps (where, _mm_cvtepi32_ps (whole))));
            _mm_store_ps (schedule.dampings[c] + s, e);
            _mm_store_ps (schedule.keeps[c] + s, _mm_sub_ps (one, e));
            const __m128i writes = _mm_load_si128 (reinterpret_cast<const __m128i*> (schedule.writes[c] + s));
            const __m128i i0 = WrapLanes (_mm_sub_epi32 (writes, whole), length);
            _mm_store_si128 (reinterpret_cast<__m128i*> (schedule.first[c] + s), i0);
            _mm_store_si128 (reinterpret_cast<__m128i*> (schedule.second[c] + s), WrapLanes (_mm_sub_epi32 (i0, _mm_set1_epi32 (1)), length));
        }
        for (int s = vectorCount; s < count; ++s)
        {
            const float q = std::clamp (position[s] + 0.012f * values.feedback[s] * modulation[s], 0.0f, 1.0f);
            const float e = comb.gain * (damp + 0.05f * damping[s]);
            // q lies in [0, 1], so the position is at least 1: its whole part is its floor.
            const float where = span * q + 1.0f;
            const int32_t whole = (int32_t) where;
            schedule.weights[c][s] = 1.0f - (where - (float) whole);
            schedule.dampings[c][s] = e;
            schedule.keeps[c][s] = 1.0f - e;
            const int32_t i0 = Wrap (schedule.writes[c][s] - whole, length);
            schedule.first[c][s] = i0;
            schedule.second[c][s] = Wrap (i0 - 1, length);
        }
    }
    RunCombRecursions<0> (values);
    RunCombRecursions<combCount / 2> (values);
}

template <int firstComb>
void PlateReverbCore::RunCombRecursions (BlockValues& values) noexcept
{
    // Half the combs at a time keeps their states in registers.
    constexpr int group = combCount / 2;
    const CombSchedule& schedule = values.schedule;
    float* samples[group];
    float interpolation[group], damped[group];
    for (int k = 0; k < group; ++k)
    {
        Comb& comb = CombAt (firstComb + k);
        samples[k] = comb.line.samples;
        interpolation[k] = comb.interpolation;
        damped[k] = comb.damped;
    }
    for (int s = 0; s < values.count; ++s)
    {
        const float feedback = values.combFeedback[s];
        const float input = values.highPassed[s];
        for (int k = 0; k < group; ++k)
        {
            const int c = firstComb + k;
            const float weight = schedule.weights[c][s];
            const float y = samples[k][schedule.first[c][s]] * weight + samples[k][schedule.second[c][s]] - weight * interpolation[k];
            interpolation[k] = y;
            damped[k] = schedule.keeps[c][s] * y + schedule.dampings[c][s] * damped[k];
            samples[k][schedule.writes[c][s]] = damped[k] * feedback + input;
            values.combOutputs[c][s] = y;
        }
    }
    for (int k = 0; k < group; ++k)
    {
        Comb& comb = CombAt (firstComb + k);
        comb.interpolation = interpolation[k];
        comb.damped = damped[k];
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
    RunCombs (dmp, positions, values);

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

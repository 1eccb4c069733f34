/*
 * Runs the per-sample loop of ladder filter channels, four to a set of SSE registers and up to
 * eight in one loop. Run splits the jobs: resting channels go to RunResting, which needs no
 * ladder, the others to RunEight in batches. There a LaneGroup loads channel state and input,
 * steps through the block with Sample, and stores outputs, state and the end values of the glides.
 * A channel can change between the two paths from block to block, so both must move fade and
 * resonance by the same arithmetic.
 */
#include "StereoLadderLanes.h"

#include "LadderMath.h"

#include "VXD/modules/runtime/PortBuffer.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = PortBuffer::blockFrames;
constexpr int lanes = 4;
constexpr int tableSize = 50;

/** The saturation's table and the step from each entry to the next, as the
    scalar form computes it (tanhTable[i + 1] - tanhTable[i], in float). */
struct SoftClipTable
{
    alignas (16) float base[tableSize];
    alignas (16) float slope[tableSize];
};

const SoftClipTable softClipTable = []
{
    SoftClipTable table {};
    for (int i = 0; i < tableSize; ++i)
    {
        table.base[i] = LadderMathTables::tanhTable[i];
        // The last entry has no successor; a slope of 0 keeps the read inside the table and the
        // curve flat there.
        table.slope[i] = i + 1 < tableSize ? LadderMathTables::tanhTable[i + 1] - LadderMathTables::tanhTable[i] : 0.0f;
    }
    return table;
}();

// Each mask lane must be all ones or all zeros, as comparisons and LaneMask give; other bits would
// mix the two values.
inline __m128 Select (__m128 mask, __m128 ifSet, __m128 ifClear) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, ifClear));
}

// Adding and taking away 1e-25 rounds values far below it to 0, so denormals do not linger: 1e-38
// becomes 0, while 0.5 comes back unchanged. It depends on the two operations staying separate, so
// floating-point reassociation would remove the effect.
inline __m128 Guard (__m128 x) noexcept
{
    const __m128 guard = _mm_set1_ps (1e-25f);
    return _mm_sub_ps (_mm_add_ps (x, guard), guard);
}

inline __m128 LaneMask (bool a, bool b, bool c, bool d) noexcept
{
    return _mm_castsi128_ps (_mm_setr_epi32 (a ? -1 : 0, b ? -1 : 0, c ? -1 : 0, d ? -1 : 0));
}

/** TanhSoftClip, lane by lane. */
inline __m128 SoftClip (__m128 x) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    // -0.0 has just the sign bit set, so clearing that bit gives the absolute value.
    const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    // min takes its second operand for a NaN, as the scalar form takes the limit.
    const __m128 u = _mm_min_ps (_mm_mul_ps (_mm_set1_ps (10.0f), magnitude), _mm_set1_ps (LadderMathTables::tableLimit));
    // Truncation gives the table entry and the rest of u the way to the next one. For x = -0.25, u
    // is 2.5: entry 2 plus half its slope, then negated by the sign. SSE2 has no indexed load, so
    // the indices pass through memory.
    const __m128i index = _mm_cvttps_epi32 (u);
    alignas (16) int32_t i[lanes];
    _mm_store_si128 (reinterpret_cast<__m128i*> (i), index);
    const __m128 base = _mm_setr_ps (softClipTable.base[i[0]], softClipTable.base[i[1]], softClipTable.base[i[2]], softClipTable.base[i[3]]);
    const __m128 slope
        = _mm_setr_ps (softClipTable.slope[i[0]], softClipTable.slope[i[1]], softClipTable.slope[i[2]], softClipTable.slope[i[3]]);
    const __m128 t = _mm_add_ps (base, _mm_mul_ps (slope, _mm_sub_ps (u, _mm_cvtepi32_ps (index))));
    // The sign is 1, -1 or 0. It is 0 for a zero and also for a NaN, which fails both comparisons,
    // so a NaN input comes out as 0.
    const __m128 sign = _mm_sub_ps (_mm_and_ps (_mm_cmpgt_ps (x, zero), one), _mm_and_ps (_mm_cmplt_ps (x, zero), one));
    return _mm_mul_ps (t, sign);
}

/** Four channels in the lanes of one set of registers. */
struct LaneGroup
{
    // The ladder.
    __m128 in0, in1, in2, in3, s0, s1, s2, s3, feedback;
    __m128 t0, t1, t2, t3, t4;
    // What the block shares, and the two per-sample glides.
    __m128 previousW, step, compensation, target, level, fade, resonance;
    __m128 bypassed, guarded;

    // All four job pointers are read through, so each lane needs a job with a channel, an input
    // and taps; IdleLane supplies them where there is no real one.
    void Load (StereoLadderJob* const* jobs, float (*input)[lanes]) noexcept
    {
        const auto gather = [&jobs] (auto field) noexcept {
            return _mm_setr_ps (field (*jobs[0]), field (*jobs[1]), field (*jobs[2]), field (*jobs[3]));
        };
        in0 = gather ([] (const StereoLadderJob& j) { return j.channel->stageInputs[0]; });
        in1 = gather ([] (const StereoLadderJob& j) { return j.channel->stageInputs[1]; });
        in2 = gather ([] (const StereoLadderJob& j) { return j.channel->stageInputs[2]; });
        in3 = gather ([] (const StereoLadderJob& j) { return j.channel->stageInputs[3]; });
        s0 = gather ([] (const StereoLadderJob& j) { return j.channel->stages[0]; });
        s1 = gather ([] (const StereoLadderJob& j) { return j.channel->stages[1]; });
        s2 = gather ([] (const StereoLadderJob& j) { return j.channel->stages[2]; });
        s3 = gather ([] (const StereoLadderJob& j) { return j.channel->stages[3]; });
        feedback = gather ([] (const StereoLadderJob& j) { return j.channel->feedback; });
        t0 = gather ([] (const StereoLadderJob& j) { return j.taps[0]; });
        t1 = gather ([] (const StereoLadderJob& j) { return j.taps[1]; });
        t2 = gather ([] (const StereoLadderJob& j) { return j.taps[2]; });
        t3 = gather ([] (const StereoLadderJob& j) { return j.taps[3]; });
        t4 = gather ([] (const StereoLadderJob& j) { return j.taps[4]; });
        previousW = gather ([] (const StereoLadderJob& j) { return j.previousW; });
        step = gather ([] (const StereoLadderJob& j) { return j.step; });
        compensation = gather ([] (const StereoLadderJob& j) { return j.compensation; });
        target = gather ([] (const StereoLadderJob& j) { return j.target; });
        level = gather ([] (const StereoLadderJob& j) { return j.level; });
        fade = gather ([] (const StereoLadderJob& j) { return j.fade; });
        resonance = gather ([] (const StereoLadderJob& j) { return j.resonance; });
        bypassed = LaneMask (jobs[0]->bypassed, jobs[1]->bypassed, jobs[2]->bypassed, jobs[3]->bypassed);
        guarded = LaneMask (jobs[0]->guarded, jobs[1]->guarded, jobs[2]->guarded, jobs[3]->guarded);

        // Four samples of each job are turned into four rows, so that input[i] holds sample i of
        // all four. The whole block is copied before Store writes anything, so a job may write
        // over its own input, but it cannot hear another job of the same batch.
        for (int i = 0; i < blockFrames; i += lanes)
        {
            __m128 r0 = _mm_loadu_ps (jobs[0]->in + i);
            __m128 r1 = _mm_loadu_ps (jobs[1]->in + i);
            __m128 r2 = _mm_loadu_ps (jobs[2]->in + i);
            __m128 r3 = _mm_loadu_ps (jobs[3]->in + i);
            _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
            _mm_store_ps (input[i], r0);
            _mm_store_ps (input[i + 1], r1);
            _mm_store_ps (input[i + 2], r2);
            _mm_store_ps (input[i + 3], r3);
        }
    }

    static __m128 Stage (__m128 x, __m128& stageInput, __m128& stage, __m128 w) noexcept
    {
        // A half-sample average of the stage input (10/13 now, 3/13 before).
        const __m128 z = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.7692308f), x), _mm_mul_ps (_mm_set1_ps (0.230769231f), stageInput));
        // Moves the stage by w towards the average. With w = 0.5 and a step from 0 to 1, the first
        // sample gives z = 0.769 and stage = 0.385, the second z = 1 and stage = 0.692. The old
        // stage input has to be used in z before x replaces it.
        stage = _mm_add_ps (stage, _mm_mul_ps (w, _mm_sub_ps (z, stage)));
        stageInput = x;
        return stage;
    }

    /** Sample i: the arithmetic of the scalar ladder, operation for operation. */
    inline __attribute__ ((always_inline)) void Sample (int i, const float (*input)[lanes], float (*output)[lanes]) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 move = _mm_set1_ps (0.05f);
        // Computed from i rather than summed up step by step, so rounding does not build up over
        // the block.
        const __m128 w = _mm_add_ps (previousW, _mm_mul_ps (_mm_set1_ps ((float) i), step));

        // Lanes cannot branch one by one, so rising and falling fades are both computed and the
        // masks choose.
        const __m128 rising = _mm_add_ps (fade, _mm_mul_ps (move, _mm_sub_ps (one, fade)));
        const __m128 falling = _mm_sub_ps (fade, _mm_mul_ps (move, fade));
        __m128 fallingGuarded = Guard (falling);
        // Falling by 5 % a sample would only creep towards 0. Below 1e-10 the guarded fade is set
        // to exactly 0, which a fade from 1 reaches after about 450 samples and which RunResting's
        // bypass shortcut tests for.
        fallingGuarded = _mm_andnot_ps (_mm_cmplt_ps (fallingGuarded, _mm_set1_ps (1e-10f)), fallingGuarded);
        fade = Select (bypassed, Select (guarded, fallingGuarded, falling), rising);
        resonance = _mm_add_ps (resonance, _mm_mul_ps (move, _mm_sub_ps (target, resonance)));

        const __m128 dry = _mm_mul_ps (_mm_set1_ps (0.5f), _mm_load_ps (input[i]));
        // The feedback is that of the previous sample, as this sample's last stage is not known
        // yet. It is subtracted before the saturation, which therefore limits the sum of input and
        // feedback.
        const __m128 u = SoftClip (_mm_sub_ps (dry, _mm_mul_ps (_mm_mul_ps (resonance, feedback), compensation)));
        // Each stage takes the new output of the one before it within the same sample, so the
        // order of the calls is part of the filter.
        __m128 x = Stage (u, in0, s0, w);
        x = Stage (x, in1, s1, w);
        x = Stage (x, in2, s2, w);
        Stage (x, in3, s3, w);
        feedback = _mm_mul_ps (_mm_set1_ps (0.9f), s3);
        // The taps weight the saturated input and the four stage outputs. Taps of 0, 0, 0, 0, 1
        // would pass the last stage alone. The order of the additions affects the rounding, so it
        // has to stay that of the scalar form.
        __m128 filtered = _mm_mul_ps (t0, u);
        filtered = _mm_add_ps (filtered, _mm_mul_ps (t1, s0));
        filtered = _mm_add_ps (filtered, _mm_mul_ps (t2, s1));
        filtered = _mm_add_ps (filtered, _mm_mul_ps (t3, s2));
        filtered = _mm_add_ps (filtered, _mm_mul_ps (t4, s3));

        // The level scales the filtered part alone: fully bypassed, the output is half the input
        // whatever the level.
        const __m128 wet = _mm_mul_ps (_mm_mul_ps (filtered, level), fade);
        const __m128 dryPart = _mm_mul_ps (dry, _mm_sub_ps (one, fade));
        _mm_store_ps (output[i], Select (guarded, _mm_add_ps (Guard (wet), Guard (dryPart)), _mm_add_ps (wet, dryPart)));
    }

    void Store (StereoLadderJob* const* jobs, const float (*output)[lanes]) const noexcept
    {
        // Transposes back: the rows, one sample of four jobs each, become four samples in a row
        // for each job.
        for (int i = 0; i < blockFrames; i += lanes)
        {
            __m128 r0 = _mm_load_ps (output[i]);
            __m128 r1 = _mm_load_ps (output[i + 1]);
            __m128 r2 = _mm_load_ps (output[i + 2]);
            __m128 r3 = _mm_load_ps (output[i + 3]);
            _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
            _mm_storeu_ps (jobs[0]->out + i, r0);
            _mm_storeu_ps (jobs[1]->out + i, r1);
            _mm_storeu_ps (jobs[2]->out + i, r2);
            _mm_storeu_ps (jobs[3]->out + i, r3);
        }
        const auto scatter = [&jobs] (__m128 values, auto field) noexcept {
            alignas (16) float lane[lanes];
            _mm_store_ps (lane, values);
            for (int l = 0; l < lanes; ++l)
                field (*jobs[l]) = lane[l];
        };
        scatter (in0, [] (StereoLadderJob& j) -> float& { return j.channel->stageInputs[0]; });
        scatter (in1, [] (StereoLadderJob& j) -> float& { return j.channel->stageInputs[1]; });
        scatter (in2, [] (StereoLadderJob& j) -> float& { return j.channel->stageInputs[2]; });
        scatter (in3, [] (StereoLadderJob& j) -> float& { return j.channel->stageInputs[3]; });
        scatter (s0, [] (StereoLadderJob& j) -> float& { return j.channel->stages[0]; });
        scatter (s1, [] (StereoLadderJob& j) -> float& { return j.channel->stages[1]; });
        scatter (s2, [] (StereoLadderJob& j) -> float& { return j.channel->stages[2]; });
        scatter (s3, [] (StereoLadderJob& j) -> float& { return j.channel->stages[3]; });
        scatter (feedback, [] (StereoLadderJob& j) -> float& { return j.channel->feedback; });
        alignas (16) float lane[lanes];
        // The pointers are optional. A job that holds its resonance has none for it, and the two
        // channels of a filter write the same fade.
        _mm_store_ps (lane, fade);
        for (int l = 0; l < lanes; ++l)
            if (jobs[l]->endFade != nullptr)
                *jobs[l]->endFade = lane[l];
        _mm_store_ps (lane, resonance);
        for (int l = 0; l < lanes; ++l)
            if (jobs[l]->endResonance != nullptr)
                *jobs[l]->endResonance = lane[l];
    }
};

/** A resting channel: the ladder's value is what it gives at rest fed zeros
    (+0 or -0, by the taps' signs); the fade, the resonance and the mix of the
    output are those of the lanes, sample for sample. */
void RunResting (StereoLadderJob& job) noexcept
{
    // Both numbers must equal those in Sample, or the fade would move differently when a channel
    // comes to rest.
    constexpr float move = 0.05f, fadeFloor = 1e-10f;
    const auto guard = [] (float x) noexcept { return x + 1e-25f - 1e-25f; };
    // A block of +0 whose fade stays where it is: only the resonance moves,
    // unless it has come to where its glide no longer changes it.
    const auto restAt = [&job] (float fade) noexcept {
        std::fill (job.out, job.out + blockFrames, 0.0f);
        float resonance = job.resonance;
        // If one step leaves the value as it is, so would the other steps, and the loop can be
        // left out. This is the case when the target equals the resonance.
        if (resonance + move * (job.target - resonance) != resonance)
            for (int i = 0; i < blockFrames; ++i)
                resonance = resonance + move * (job.target - resonance);
        if (job.endFade != nullptr)
            *job.endFade = fade;
        if (job.endResonance != nullptr)
            *job.endResonance = resonance;
    };
    // Filtering in full, the fade stays at 1 and every sample is +0: the
    // ladder's value (+0 or -0) times a finite level, plus the dry part times 0,
    // with or without the guards.
    if (! job.bypassed && job.fade == 1.0f && std::isfinite (job.level))
        return restAt (1.0f);
    // Bypassed and faded out, fed +0: the fade stays at +0, the wet part is
    // a zero and the dry part +0, so every sample is +0, guarded or not.
    if (job.bypassed && job.fade == 0.0f && std::isfinite (job.level))
        return restAt (0.0f);
    // From here the fade is still moving or the level is not finite. Zero times infinity is a NaN,
    // which the shortcuts would have hidden. A fresh ladder stepped once with zeros gives the
    // signed zero for the whole block, and the job's own channel is not touched.
    LadderChannel resting;
    const float filtered = resting.Step (0.0f, 0.0f, job.taps);
    float fade = job.fade;
    float resonance = job.resonance;
    for (int i = 0; i < blockFrames; ++i)
    {
        // The three cases match the masks in Sample: rising, falling, and falling with guard and
        // floor.
        if (! job.bypassed)
            fade = fade + move * (1.0f - fade);
        else if (! job.guarded)
            fade = fade - move * fade;
        else
        {
            fade = guard (fade - move * fade);
            if (fade < fadeFloor)
                fade = 0.0f;
        }
        resonance = resonance + move * (job.target - resonance);
        // The input of a resting job is all +0, so this is +0; the mix is still written out to
        // keep its signs and any NaN as the lanes give them.
        const float dry = 0.5f * job.in[i];
        const float wet = filtered * job.level * fade;
        const float dryPart = dry * (1.0f - fade);
        job.out[i] = job.guarded ? guard (wet) + guard (dryPart) : wet + dryPart;
    }
    if (job.endFade != nullptr)
        *job.endFade = fade;
    if (job.endResonance != nullptr)
        *job.endResonance = resonance;
}

/** Fills the lanes past the last job: zeros into a channel and an output of its own. */
struct IdleLane
{
    // The job points into this object, so it must stay where it was built for as long as the job
    // is used.
    LadderChannel channel;
    alignas (16) float out[blockFrames] {};
    StereoLadderJob job;

    explicit IdleLane (const float* taps) noexcept
    {
        job.channel = &channel;
        job.in = SilentSamples();
        job.out = out;
        // Load reads five taps from every lane, so an idle one borrows those of a real job.
        job.taps = taps;
    }
};

/** Jobs [first, first + 8) (or as many as there are) in two groups run in one loop. */
void RunEight (StereoLadderJob* const* jobs, int first, int count) noexcept
{
    // Requires first < count, since the first job lends its taps. Several lanes may share the one
    // idle job: they all run the same zeros, and what they store is not used afterwards.
    IdleLane idle (jobs[first]->taps);
    StereoLadderJob* lanesOf[2][lanes];
    for (int g = 0; g < 2; ++g)
        for (int l = 0; l < lanes; ++l)
        {
            const int j = first + g * lanes + l;
            lanesOf[g][l] = j < count ? jobs[j] : &idle.job;
        }

    // Indexed by group, sample and lane. The 16-byte alignment is required by the aligned loads
    // and stores in LaneGroup.
    alignas (16) float input[2][blockFrames][lanes];
    alignas (16) float output[2][blockFrames][lanes];
    // Three jobs fill lanes 0 to 2 of one group and leave lane 3 idle. Six jobs need the second
    // group, with two of its lanes idle.
    if (count - first <= lanes)
    {
        LaneGroup a;
        a.Load (lanesOf[0], input[0]);
        for (int i = 0; i < blockFrames; ++i)
            a.Sample (i, input[0], output[0]);
        a.Store (lanesOf[0], output[0]);
        return;
    }
    LaneGroup a, b;
    a.Load (lanesOf[0], input[0]);
    b.Load (lanesOf[1], input[1]);
    // The groups share no registers or arrays, so the processor can overlap their work while each
    // waits for its own feedback.
    for (int i = 0; i < blockFrames; ++i)
    {
        a.Sample (i, input[0], output[0]);
        b.Sample (i, input[1], output[1]);
    }
    // Both groups were loaded before either is stored, so none of the eight jobs sees another's
    // new output.
    a.Store (lanesOf[0], output[0]);
    b.Store (lanesOf[1], output[1]);
}
} // namespace

void StereoLadderLanes::Run (StereoLadderJob* jobs, int count) noexcept
{
    // The resting channels alone, the others eight at a time.
    StereoLadderJob* running[2 * lanes];
    int runningCount = 0;
    for (int j = 0; j < count; ++j)
    {
        // A resting job is finished here, ahead of running jobs that came before it and still wait
        // for their batch. Jobs of one call must therefore not depend on each other's outputs;
        // such jobs need separate calls.
        if (jobs[j].resting)
        {
            RunResting (jobs[j]);
            continue;
        }
        running[runningCount++] = &jobs[j];
        // A full batch runs at once and the list starts again. Eleven jobs with one resting make a
        // batch of eight and, after the loop, one of two.
        if (runningCount == 2 * lanes)
        {
            RunEight (running, 0, runningCount);
            runningCount = 0;
        }
    }
    if (runningCount > 0)
        RunEight (running, 0, runningCount);
}

} // namespace NORVELL_VEXEL

/*
 * Runs the gain glide and the DC recursion of many amplifiers side by side with SSE. Each sample
 * depends on the one before it, so the four lanes of a register hold four different amplifiers,
 * not four samples of one. Run gathers the jobs into groups of four, turns their input into rows
 * of one sample per lane, steps through the block, then turns the results back into the jobs and
 * saves the final values in the amplifiers' states.
 */
#include "VcaGlideLanes.h"

#include "VcaModule.h"

#include <emmintrin.h>
#include <xmmintrin.h>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = VoiceDsp::blockFrames;
constexpr int lanes = 4;

/** Rows i..i+3 of four lanes' blocks, turned so that each row holds one sample of every lane. */
void Transpose (const float* const (&from)[lanes], float (*to)[lanes]) noexcept
{
    // Works in squares of four by four, so blockFrames must be a multiple of four, or the last
    // square would run past the arrays. The loads and stores also need 16-byte alignment, which
    // the alignas on the job and group arrays provides.
    for (int i = 0; i < blockFrames; i += lanes)
    {
        __m128 r0 = _mm_load_ps (from[0] + i);
        __m128 r1 = _mm_load_ps (from[1] + i);
        __m128 r2 = _mm_load_ps (from[2] + i);
        __m128 r3 = _mm_load_ps (from[3] + i);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_store_ps (to[i], r0);
        _mm_store_ps (to[i + 1], r1);
        _mm_store_ps (to[i + 2], r2);
        _mm_store_ps (to[i + 3], r3);
    }
}

void TransposeBack (const float (*from)[lanes], float* const (&to)[lanes]) noexcept
{
    for (int i = 0; i < blockFrames; i += lanes)
    {
        __m128 r0 = _mm_load_ps (from[i]);
        __m128 r1 = _mm_load_ps (from[i + 1]);
        __m128 r2 = _mm_load_ps (from[i + 2]);
        __m128 r3 = _mm_load_ps (from[i + 3]);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_store_ps (to[0] + i, r0);
        _mm_store_ps (to[1] + i, r1);
        _mm_store_ps (to[2] + i, r2);
        _mm_store_ps (to[3] + i, r3);
    }
}

/** Four amplifiers' recursions in the lanes of one set of registers. */
struct GlideGroup
{
    // Lane l belongs to jobs[l] throughout; guarded is a bit mask per lane, not a number.
    __m128 gain, target, guarded, dc, coefficient, complement;

    void Load (VcaBlockJob* const (&jobs)[lanes]) noexcept
    {
        gain = _mm_setr_ps (jobs[0]->startGain, jobs[1]->startGain, jobs[2]->startGain, jobs[3]->startGain);
        target = _mm_setr_ps (jobs[0]->targetGain, jobs[1]->targetGain, jobs[2]->targetGain, jobs[3]->targetGain);
        // An integer -1 has all bits set and 0 has none, which is what the and/andnot selection in
        // Sample needs.
        guarded = _mm_castsi128_ps (_mm_setr_epi32 (jobs[0]->guarded ? -1 : 0, jobs[1]->guarded ? -1 : 0,
                                                    jobs[2]->guarded ? -1 : 0, jobs[3]->guarded ? -1 : 0));
        dc = _mm_setr_ps (jobs[0]->dcStart, jobs[1]->dcStart, jobs[2]->dcStart, jobs[3]->dcStart);
        coefficient = _mm_setr_ps (jobs[0]->dcCoefficient, jobs[1]->dcCoefficient, jobs[2]->dcCoefficient, jobs[3]->dcCoefficient);
        complement = _mm_setr_ps (jobs[0]->dcComplement, jobs[1]->dcComplement, jobs[2]->dcComplement, jobs[3]->dcComplement);
    }

    /** Sample i: smoothedGain + (targetGain - smoothedGain) x 0.01, guarded or not; dc x a + x x (1 - a). */
    inline __attribute__ ((always_inline)) void Sample (int i, const float (*x)[lanes], float (*gains)[lanes], float (*dcs)[lanes]) noexcept
    {
        const __m128 guard = _mm_set1_ps (1e-25f);
        const __m128 moved = _mm_add_ps (gain, _mm_mul_ps (_mm_sub_ps (target, gain), _mm_set1_ps (0.01f)));
        // Adding and subtracting 1e-25 rounds a far smaller gain, such as 1e-39, to exactly 0 and
        // leaves one like 0.5 unchanged. Floating-point options that let the compiler cancel the
        // two steps would remove the effect.
        const __m128 moveGuarded = _mm_sub_ps (_mm_add_ps (moved, guard), guard);
        // Both results are computed and the mask picks one per lane, so guarded and unguarded
        // amplifiers can share a group.
        gain = _mm_or_ps (_mm_and_ps (guarded, moveGuarded), _mm_andnot_ps (guarded, moved));
        // The gain is stored after its move: from 0 towards 1 the block begins with 0.01, then
        // 0.0199, and the start gain itself does not appear.
        _mm_store_ps (gains[i], gain);
        dc = _mm_add_ps (_mm_mul_ps (dc, coefficient), _mm_mul_ps (_mm_load_ps (x[i]), complement));
        _mm_store_ps (dcs[i], dc);
    }

    void Store (VcaBlockJob* const (&jobs)[lanes]) const noexcept
    {
        // Taken from the registers after the last sample, so these are the values from which the
        // next block can continue. The idle job has no state and is skipped.
        alignas (16) float last[2][lanes];
        _mm_store_ps (last[0], gain);
        _mm_store_ps (last[1], dc);
        for (int l = 0; l < lanes; ++l)
            if (jobs[l]->state != nullptr)
            {
                jobs[l]->state->smoothedGain = last[0][l];
                jobs[l]->state->dcState = last[1][l];
            }
    }
};

struct GroupBlocks
{
    // A row of four floats fills 16 bytes, so with the array aligned every row is aligned for
    // Sample's loads and stores.
    alignas (16) float x[blockFrames][lanes];
    alignas (16) float gains[blockFrames][lanes];
    alignas (16) float dc[blockFrames][lanes];
};

void LoadGroup (VcaBlockJob* const (&jobs)[lanes], GlideGroup& group, GroupBlocks& blocks) noexcept
{
    group.Load (jobs);
    const float* const x[lanes] = { jobs[0]->x, jobs[1]->x, jobs[2]->x, jobs[3]->x };
    Transpose (x, blocks.x);
}

void StoreGroup (VcaBlockJob* const (&jobs)[lanes], const GlideGroup& group, const GroupBlocks& blocks) noexcept
{
    group.Store (jobs);
    // Several lanes may point at the same idle job and overwrite each other's output there;
    // nothing reads it.
    float* const gains[lanes] = { jobs[0]->gains, jobs[1]->gains, jobs[2]->gains, jobs[3]->gains };
    float* const dc[lanes] = { jobs[0]->dc, jobs[1]->dc, jobs[2]->dc, jobs[3]->dc };
    TransposeBack (blocks.gains, gains);
    TransposeBack (blocks.dc, dc);
}
} // namespace

void VcaGlideLanes::Run (VcaBlockJob* const* jobs, int count) noexcept
{
    // Lanes past the last job glide a job of their own that no amplifier owns.
    VcaBlockJob idle {};
    // Takes up to eight jobs per pass. With count 10 the first pass runs two full groups, and the
    // second runs one group with two jobs and two idle lanes; a count of 0 does nothing.
    for (int first = 0; first < count; first += 2 * lanes)
    {
        VcaBlockJob* group[2][lanes];
        for (int g = 0; g < 2; ++g)
            for (int l = 0; l < lanes; ++l)
            {
                const int j = first + g * lanes + l;
                group[g][l] = j < count ? jobs[j] : &idle;
            }
        GlideGroup a, b;
        GroupBlocks blocks[2];
        LoadGroup (group[0], a, blocks[0]);
        // With four or fewer jobs left the second group would hold only idle lanes, so it is
        // neither loaded nor run.
        if (count - first <= lanes)
        {
            for (int i = 0; i < blockFrames; ++i)
                a.Sample (i, blocks[0].x, blocks[0].gains, blocks[0].dc);
            StoreGroup (group[0], a, blocks[0]);
            continue;
        }
        LoadGroup (group[1], b, blocks[1]);
        // The two groups do not depend on each other, so the processor can overlap their steps
        // while each waits for its own previous sample.
        for (int i = 0; i < blockFrames; ++i)
        {
            a.Sample (i, blocks[0].x, blocks[0].gains, blocks[0].dc);
            b.Sample (i, blocks[1].x, blocks[1].gains, blocks[1].dc);
        }
        StoreGroup (group[0], a, blocks[0]);
        StoreGroup (group[1], b, blocks[1]);
    }
}

} // namespace NORVELL_VEXEL

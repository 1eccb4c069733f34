#pragma once

#include <emmintrin.h>

namespace NORVELL_VEXEL
{
/** Whether a block holds nothing to hear, four samples to an instruction with
    the running sum in a register (a plain loop over a small array kept the
    sum in memory and stalled on each store). `count` is a multiple of 4; the
    samples need no alignment. */
namespace SilenceScan
{
/** Every sample +0 or -0: no bit set but the sign. */
inline bool IsSilent (const float* samples, int count) noexcept
{
    __m128i bits = _mm_setzero_si128();
    for (int i = 0; i < count; i += 4)
        bits = _mm_or_si128 (bits, _mm_slli_epi32 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (samples + i)), 1));
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (bits, _mm_setzero_si128())) == 0xffff;
}

/** Every sample compares equal to 0.0f, one after the other as the float compare
    sees it (where the thread treats denormals as zero, so does this): the
    skips whose output was set against this check keep to it. */
inline bool IsZero (const float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}

/** Every sample +0 (a -0 is not: for the skips that must keep the sign of a zero). */
inline bool HasOnlyZeroBits (const float* samples, int count) noexcept
{
    __m128i bits = _mm_setzero_si128();
    for (int i = 0; i < count; i += 4)
        bits = _mm_or_si128 (bits, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (samples + i)));
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (bits, _mm_setzero_si128())) == 0xffff;
}

/** For frames of four interleaved lanes: bit n set when lane n is silent (+0 or -0) in every frame. */
inline int SilentLanes (const float (*frames)[4], int frameCount) noexcept
{
    // Four sums side by side, so the loads do not wait on one chain of ORs.
    __m128i bits[4] = { _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128() };
    int i = 0;
    for (; i + 4 <= frameCount; i += 4)
        for (int k = 0; k < 4; ++k)
            bits[k] = _mm_or_si128 (bits[k], _mm_loadu_si128 (reinterpret_cast<const __m128i*> (frames[i + k])));
    for (; i < frameCount; ++i)
        bits[0] = _mm_or_si128 (bits[0], _mm_loadu_si128 (reinterpret_cast<const __m128i*> (frames[i])));
    const __m128i all = _mm_slli_epi32 (_mm_or_si128 (_mm_or_si128 (bits[0], bits[1]), _mm_or_si128 (bits[2], bits[3])), 1);
    return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (all, _mm_setzero_si128())));
}
} // namespace SilenceScan

} // namespace NORVELL_VEXEL

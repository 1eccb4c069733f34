#pragma once

#include <array>

#include <emmintrin.h>

namespace NORVELL_VEXEL
{
/** The dual stereo filter's saturation, four lanes at once: for each lane the
    float nearest the library's double tanh of the drive, (float) std::tanh
    ((double) x), bit for bit. The tanh is evaluated in double, two lanes to
    an instruction, to within 1e-14 of the true value; a lane whose double
    lies within 1e-12 (relative) of the midpoint between two floats, where
    the library's own rounding could fall the other way, is asked of the
    library instead (about one drive in a hundred thousand). Inline: it sits
    in the filter's per-sample recursion, and a call would send every vector
    register of the caller to memory and back. */
namespace LadderTanh
{
/** The table's step: tanh is read at the nearest multiple of 1/64 and carried the rest of the way. */
constexpr double stepsPerUnit = 64.0;
/** From here on the tanh rounds to 1 in float, far from any midpoint. */
constexpr double saturationLimit = 9.5;
constexpr int tableSize = (int) (saturationLimit * stepsPerUnit) + 1;
/** How close (relative) to a midpoint between two floats a lane may come before the library decides it. */
constexpr double roundingMargin = 1e-12;

/** tanh (j / 64) for j = 0 to tableSize - 1, made when the library loads (never on the audio thread). */
extern const std::array<double, tableSize> table;

/** The lanes set in `undecided`, from the library; the others as `result` holds them. */
__m128 AskLibrary (__m128 drives, __m128 result, int undecided) noexcept;

/** tanh of the magnitudes of two lanes in double, to within 1e-14 (relative)
    of the true value for finite lanes (a NaN lane comes out as 1 and is sent
    to the library): tanh (a) = (T + t) / (1 + T t) with T = tanh (j / 64),
    j the nearest step, and t = tanh (a - j / 64) from its series. */
inline __m128d TanhOfTwo (__m128d x) noexcept
{
    const __m128d one = _mm_set1_pd (1.0);
    const __m128d a = _mm_andnot_pd (_mm_set1_pd (-0.0), x);
    // A NaN takes the limit (the second operand), so the index stays in the table.
    const __m128d limited = _mm_min_pd (a, _mm_set1_pd (saturationLimit));
    const __m128i j = _mm_cvtpd_epi32 (_mm_mul_pd (limited, _mm_set1_pd (stepsPerUnit)));
    const __m128d d = _mm_sub_pd (limited, _mm_mul_pd (_mm_cvtepi32_pd (j), _mm_set1_pd (1.0 / stepsPerUnit)));
    const __m128d steps = _mm_setr_pd (table[(size_t) _mm_cvtsi128_si32 (j)], table[(size_t) _mm_cvtsi128_si32 (_mm_srli_si128 (j, 4))]);

    // |d| <= 1/128: t = d - d^3 / 3 + 2 d^5 / 15 - 17 d^7 / 315, the rest below 1e-18.
    const __m128d d2 = _mm_mul_pd (d, d);
    const __m128d d4 = _mm_mul_pd (d2, d2);
    const __m128d inner = _mm_add_pd (_mm_set1_pd (-1.0 / 3.0), _mm_mul_pd (d2, _mm_set1_pd (2.0 / 15.0)));
    const __m128d poly = _mm_add_pd (inner, _mm_mul_pd (d4, _mm_set1_pd (-17.0 / 315.0)));
    const __m128d t = _mm_add_pd (d, _mm_mul_pd (_mm_mul_pd (d, d2), poly));

    const __m128d sum = _mm_div_pd (_mm_add_pd (steps, t), _mm_add_pd (one, _mm_mul_pd (steps, t)));
    const __m128d belowSaturation = _mm_cmplt_pd (a, _mm_set1_pd (saturationLimit));
    return _mm_or_pd (_mm_and_pd (belowSaturation, sum), _mm_andnot_pd (belowSaturation, one));
}

inline __m128 OfFour (__m128 drives) noexcept
{
    const __m128d tanhLow = TanhOfTwo (_mm_cvtps_pd (drives));
    const __m128d tanhHigh = TanhOfTwo (_mm_cvtps_pd (_mm_movehl_ps (drives, drives)));

    // The magnitudes either side of the margin: where they round to the same
    // float, so does every double within it, the library's among them.
    const __m128d margin = _mm_set1_pd (roundingMargin);
    const __m128 below = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (tanhLow, _mm_mul_pd (tanhLow, margin))),
                                        _mm_cvtpd_ps (_mm_sub_pd (tanhHigh, _mm_mul_pd (tanhHigh, margin))));
    const __m128 above = _mm_movelh_ps (_mm_cvtpd_ps (_mm_add_pd (tanhLow, _mm_mul_pd (tanhLow, margin))),
                                        _mm_cvtpd_ps (_mm_add_pd (tanhHigh, _mm_mul_pd (tanhHigh, margin))));
    const __m128 magnitudes = _mm_movelh_ps (_mm_cvtpd_ps (tanhLow), _mm_cvtpd_ps (tanhHigh));
    const __m128 result = _mm_or_ps (magnitudes, _mm_and_ps (drives, _mm_set1_ps (-0.0f)));

    const int undecided = _mm_movemask_ps (_mm_or_ps (_mm_cmpneq_ps (below, above), _mm_cmpunord_ps (drives, drives)));
    return undecided == 0 ? result : AskLibrary (drives, result, undecided);
}
} // namespace LadderTanh

} // namespace NORVELL_VEXEL

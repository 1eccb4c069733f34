#include "LadderTanh.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
/** Below it the odd series (to x^15) is used, above it 1 - 2 / (e^2x + 1). */
constexpr double seriesLimit = 0.125;
/** From here on the tanh is 1 in double already. */
constexpr double saturationLimit = 20.0;
/** How close (relative) to a midpoint between two floats a lane may come before the library decides it. */
constexpr double roundingMargin = 1e-12;

/** tanh of two lanes in double: within 1e-14 (relative) of the true value for
    finite lanes; a NaN lane comes out as 1 and is sent to the library. */
__m128d TanhOfTwo (__m128d x) noexcept
{
    const __m128d signBit = _mm_set1_pd (-0.0);
    const __m128d a = _mm_andnot_pd (signBit, x);
    const __m128d one = _mm_set1_pd (1.0);

    // tanh a = a + a^3 P(a^2), the series' coefficients from -1/3 up to the a^15 term.
    const __m128d z = _mm_mul_pd (a, a);
    __m128d p = _mm_set1_pd (-929569.0 / 638512875.0);
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (21844.0 / 6081075.0));
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (-1382.0 / 155925.0));
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (62.0 / 2835.0));
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (-17.0 / 315.0));
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (2.0 / 15.0));
    p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (-1.0 / 3.0));
    const __m128d series = _mm_add_pd (a, _mm_mul_pd (_mm_mul_pd (a, z), p));

    // e^y for y = 2a: y = k ln 2 + r with |r| <= ln 2 / 2, e^r by its series to r^13, times 2^k.
    const __m128d y = _mm_add_pd (a, a);
    const __m128i k = _mm_cvtpd_epi32 (_mm_mul_pd (y, _mm_set1_pd (1.4426950408889634)));
    const __m128d kd = _mm_cvtepi32_pd (k);
    const __m128d r = _mm_sub_pd (_mm_sub_pd (y, _mm_mul_pd (kd, _mm_set1_pd (6.93147180369123816490e-01))),
                                  _mm_mul_pd (kd, _mm_set1_pd (1.90821492927058770002e-10)));
    static constexpr double inverseFactorials[] = { 1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                                    1.0 / 362880.0,     1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,
                                                    1.0 / 120.0,        1.0 / 24.0,        1.0 / 6.0,        1.0 / 2.0,
                                                    1.0,                1.0 };
    __m128d e = _mm_set1_pd (inverseFactorials[0]);
    for (int n = 1; n < (int) (sizeof (inverseFactorials) / sizeof (inverseFactorials[0])); ++n)
        e = _mm_add_pd (_mm_mul_pd (e, r), _mm_set1_pd (inverseFactorials[n]));
    // k is 0 to 58 where it is used (a below the saturation limit), so 2^k is built from its bits.
    const __m128i exponent = _mm_add_epi64 (_mm_unpacklo_epi32 (k, _mm_setzero_si128()), _mm_set1_epi64x (1023));
    const __m128d scale = _mm_castsi128_pd (_mm_slli_epi64 (exponent, 52));
    const __m128d exponential = _mm_mul_pd (e, scale);
    const __m128d viaExponential = _mm_sub_pd (one, _mm_div_pd (_mm_set1_pd (2.0), _mm_add_pd (exponential, one)));

    const __m128d small = _mm_cmplt_pd (a, _mm_set1_pd (seriesLimit));
    const __m128d belowSaturation = _mm_cmplt_pd (a, _mm_set1_pd (saturationLimit));
    const __m128d t = _mm_or_pd (_mm_and_pd (small, series), _mm_andnot_pd (small, viaExponential));
    return _mm_or_pd (_mm_and_pd (belowSaturation, t), _mm_andnot_pd (belowSaturation, one));
}
} // namespace

__m128 LadderTanh::OfFour (__m128 drives) noexcept
{
    const __m128d low = _mm_cvtps_pd (drives);
    const __m128d high = _mm_cvtps_pd (_mm_movehl_ps (drives, drives));
    const __m128d tanhLow = TanhOfTwo (low);
    const __m128d tanhHigh = TanhOfTwo (high);

    // The magnitudes either side of the margin: where they round to the same
    // float, so does every double within it, the library's among them.
    const __m128d margin = _mm_set1_pd (roundingMargin);
    const __m128 below = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (tanhLow, _mm_mul_pd (tanhLow, margin))),
                                        _mm_cvtpd_ps (_mm_sub_pd (tanhHigh, _mm_mul_pd (tanhHigh, margin))));
    const __m128 above = _mm_movelh_ps (_mm_cvtpd_ps (_mm_add_pd (tanhLow, _mm_mul_pd (tanhLow, margin))),
                                        _mm_cvtpd_ps (_mm_add_pd (tanhHigh, _mm_mul_pd (tanhHigh, margin))));
    const __m128 magnitudes = _mm_movelh_ps (_mm_cvtpd_ps (tanhLow), _mm_cvtpd_ps (tanhHigh));
    const __m128 signs = _mm_and_ps (drives, _mm_set1_ps (-0.0f));
    __m128 result = _mm_or_ps (magnitudes, signs);

    const int undecided = _mm_movemask_ps (_mm_or_ps (_mm_cmpneq_ps (below, above), _mm_cmpunord_ps (drives, drives)));
    if (undecided == 0)
        return result;
    alignas (16) float in[4];
    alignas (16) float out[4];
    _mm_store_ps (in, drives);
    _mm_store_ps (out, result);
    for (int lane = 0; lane < 4; ++lane)
        if ((undecided & (1 << lane)) != 0)
            out[lane] = (float) std::tanh ((double) in[lane]);
    return _mm_load_ps (out);
}

} // namespace NORVELL_VEXEL

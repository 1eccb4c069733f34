/*
 * Maps knob positions and raw parameter words to times, gains and small integers, with no state
 * kept between calls. The two 15-point curves share one interpolated walk over constant tables,
 * and the inverse solves the same kind of segment for the position. The remaining functions are
 * direct formulas, a general table lookup and integer clamps.
 */
#include "ParameterCurves.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include <cstddef>
#include <cmath>
#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float fullScale = (float) ParameterWord::fullScale;

/** The walk shared by the two 15-point curves; NaN counts as 0. */
float Walk15 (float x, const std::array<float, ParameterCurveTables::curvePoints>& table) noexcept
{
    if (! (x > 0.0f))
        x = 0.0f;
    else if (x > 1.0f)
        x = 1.0f;

    const float t = x * 14.0f;
    const int i = (int) t;
    // At x = 1 the index is 14, the last point, and there is no point 15 to interpolate towards.
    if (i >= 14)
        return table[14];
    return table[(size_t) i] + (table[(size_t) i + 1] - table[(size_t) i]) * (t - (float) i);
}
} // namespace

// At x = 0.5 the walk lands on point 7, 0.0078125, which gives 106.25.
float CurveOctave15 (float x) noexcept
{
    return 13600.0f * Walk15 (x, ParameterCurveTables::octaveCurve);
}

float CurveGeometric15 (float x) noexcept
{
    return Walk15 (x, ParameterCurveTables::geometricCurve);
}

float InverseCurve (float value, const float* table, int count) noexcept
{
    if (table == nullptr || count < 2)
        return -1.0f;
    if (value <= table[0])
        return 0.0f;
    if (value >= table[count - 1])
        return 1.0f;
    for (int i = 0; i < count - 1; ++i)
    {
        // The first point above the value closes its segment, which is why the table has to rise.
        // The numerator equals i segment heights plus the distance into this segment: for points
        // 0, 1, 3 and value 2, i is 1 and the result is 3 / 4 = 0.75.
        if (value < table[i + 1])
            return (value - (float) (i + 1) * table[i] + (float) i * table[i + 1])
                   / ((table[i + 1] - table[i]) * (float) (count - 1));
    }
    return -1.0f;
}

float InverseCurveGeometric15 (float value) noexcept
{
    return InverseCurve (value, ParameterCurveTables::geometricCurve.data(), ParameterCurveTables::curvePoints);
}

float MixerGainToDecibels (float x) noexcept
{
    if (x < 0.05f)
        return 400.0f * x - 100.0f;
    if (x < 0.5f)
        return 151.11111f * x - 87.55556f;
    return 48.0f * x - 36.0f;
}

float PowInt (float base, int exponent) noexcept
{
    // Unsigned magnitude, so the most negative exponent does not overflow.
    uint32_t n = exponent < 0 ? 0u - (uint32_t) exponent : (uint32_t) exponent;
    float result = 1.0f;
    float square = base;
    while (n != 0)
    {
        // Exponent 5 is binary 101, so base and base^4 are multiplied in; exponent 0 leaves the
        // result at 1.
        if ((n & 1u) != 0)
            result *= square;
        square *= square;
        n >>= 1;
    }
    return exponent < 0 ? 1.0f / result : result;
}

float TableLookup (float x, const float* table, int count) noexcept
{
    if (table == nullptr || count < 1)
        return 0.0f;
    if (x >= 1.0f)
        return table[count - 1];
    // Below 0, and NaN, give the first point.
    if (! (x >= 0.0f) || count == 1)
        return table[0];
    const float t = (float) (count - 1) * x;
    int i = (int) t;
    // For x just under 1 the product can round up to count - 1, and table[i + 1] would then lie
    // past the end.
    if (i > count - 2)
        i = count - 2;
    return table[i] + (table[i + 1] - table[i]) * (t - (float) i);
}

float ParamEqGainToDecibels (int raw) noexcept
{
    const float x = (float) raw / fullScale;
    if (x < 0.5f)
        return 40.0f * x - 20.0f;
    return (x - 0.5f) * 20.0f;
}

float ParamEqGainToLinear (int raw) noexcept
{
    return std::pow (10.0f, ParamEqGainToDecibels (raw) / 20.0f);
}

float SpringMassExpLaw (int raw) noexcept
{
    const float x = (float) raw / fullScale;
    return std::pow (10.0f, 19.0f * x) * 1e-20f - 1e-20f;
}

int ClampPoleCount (int value) noexcept
{
    // Higher bits are discarded before the clamp: 65538 gives 2, while 65535 reads as -1 and gives
    // 0.
    const int low = (int16_t) (uint16_t) ((uint32_t) value & 0xffffu);
    return low < 0 ? 0 : (low > 4 ? 4 : low);
}

int ClampToBoolean (int value) noexcept
{
    return value < 0 ? 0 : (value >= 1 ? 1 : 0);
}

} // namespace NORVELL_VEXEL

#pragma once

#include <cmath>

namespace NORVELL_VEXEL
{
namespace LadderMathTables
{
inline constexpr float tanhTable[50] {
    0.000000f, 0.099668f, 0.197375f, 0.291313f, 0.379949f, 0.462117f, 0.537050f, 0.604368f, 0.664037f, 0.716298f,
    0.761594f, 0.800499f, 0.833655f, 0.861723f, 0.885352f, 0.905148f, 0.921669f, 0.935409f, 0.946806f, 0.956237f,
    0.964028f, 0.970452f, 0.975743f, 0.980096f, 0.983675f, 0.986614f, 0.989027f, 0.991007f, 0.992632f, 0.993963f,
    0.995055f, 0.995949f, 0.996682f, 0.997283f, 0.997775f, 0.998178f, 0.998508f, 0.998778f, 0.999000f, 0.999181f,
    0.999329f, 0.999451f, 0.999550f, 0.999632f, 0.999699f, 0.999753f, 0.999798f, 0.999835f, 0.999865f, 0.999889f };
inline constexpr float tableLimit = 48.99999f;
} // namespace LadderMathTables

/** Saturation of the ladder filters: sign(x) x tanh(|x|), read from a 50-point
    table of tanh(i / 10) (six decimals) at |10 x|, limited to 48.99999. Inline:
    the filters call it for every sample. */
inline float TanhSoftClip (float x) noexcept
{
    using namespace LadderMathTables;
    // Without branches on the sign, which audio flips at random: |10 x| is
    // -10 x for a negative x to the bit, and t (never negative) times the
    // sign, 1, -1 or 0 (a zero or a NaN), is t, -t or +0.
    float u = 10.0f * std::fabs (x);
    // Also catches NaN, which then leaves through the zero sign below.
    u = u < tableLimit ? u : tableLimit;
    const int i = (int) u;
    const float t = tanhTable[i] + (tanhTable[i + 1] - tanhTable[i]) * (u - (float) i);
    const float sign = (float) ((int) (x > 0.0f) - (int) (x < 0.0f));
    return t * sign;
}

/** e^x by its series to the fifth power, in the nested form the filters use
    for their stage coefficients. */
float EulerSeries5 (float x) noexcept;

} // namespace NORVELL_VEXEL

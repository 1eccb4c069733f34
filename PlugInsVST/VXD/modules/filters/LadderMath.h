#pragma once

namespace NORVELL_VEXEL
{
/** Saturation of the ladder filters: sign(x) x tanh(|x|), read from a 50-point
    table of tanh(i / 10) (six decimals) at |10 x|, limited to 48.99999. */
float TanhSoftClip (float x) noexcept;

/** e^x by its series to the fifth power, in the nested form the filters use
    for their stage coefficients. */
float EulerSeries5 (float x) noexcept;

} // namespace NORVELL_VEXEL

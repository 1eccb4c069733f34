#pragma once

#include "VXD/modules/DenormalGuard.h"

namespace NORVELL_VEXEL
{
/** The value at fraction `t` (0 to 1) between `y0` and `y1`, from the four
    frames around it: a fifth-order polynomial through them whose slopes and
    curvatures match at both ends. t = 0 gives `y0` and t = 1 gives `y1`. */
inline float InterpolateFifthOrderUnguarded (float t, float yMinus1, float y0, float y1, float y2) noexcept
{
    return y0
           + (t * 0.5f)
                 * ((y1 - yMinus1)
                    + t * ((y1 - 2.0f * y0 + yMinus1)
                           + t * (3.0f * (yMinus1 - y2) + 9.0f * (y1 - y0)
                                  + t * (5.0f * (y2 - yMinus1) + 15.0f * (y0 - y1)
                                         + t * (2.0f * (yMinus1 - y2) + 6.0f * (y1 - y0))))));
}

/** The same with the denormal guard, as the sample oscillator writes it. */
inline float InterpolateFifthOrder (float t, float yMinus1, float y0, float y1, float y2) noexcept
{
    return DenormalGuard (InterpolateFifthOrderUnguarded (t, yMinus1, y0, y1, y2));
}

} // namespace NORVELL_VEXEL

/*
 * Approximates e^x well only near zero: at x = 1 it returns 2.7167 against 2.7183.
 */
#include "LadderMath.h"

namespace NORVELL_VEXEL
{
float EulerSeries5 (float x) noexcept
{
    return ((((x / 120.0f + 1.0f / 24.0f) * x + 1.0f / 6.0f) * x + 0.5f) * x + 1.0f) * x + 1.0f;
}

} // namespace NORVELL_VEXEL

/*
 * Maps parameter floats onto the host's 32-bit integers and back.
 */
#include "HostControlValue.h"

#include <cmath>
#include <limits>

namespace NORVELL_VEXEL
{
int32_t HostControlValue::FromParameter (float value) noexcept
{
    const double v = double (value) * 4294967295.0 - 2147483648.0;

    // NaN falls to the bottom of the range with the values below it.
    if (! (v > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    // The clamps on both sides keep the final cast within int32_t, outside which its result would
    // be undefined.
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();

    // For 0.5, v is -0.5: the floor is -1 and the fraction 0.5, and since -1 is odd the result
    // goes up to 0.
    const double below = std::floor (v);
    const double fraction = v - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        rounded = below + 1.0;
    return (int32_t) rounded;
}

float HostControlValue::ToParameter (int32_t value) noexcept
{
    // The largest integer gives just under 1 as a double, which the float rounds to 1.
    return (float) ((double (value) + 2147483648.0) * (1.0 / 4294967296.0));
}

} // namespace NORVELL_VEXEL

#pragma once

#include <cmath>

namespace NORVELL_VEXEL
{
/** Small conversions the sequencer applies to parameter values and positions,
    none of which may fault on NaN, infinities or huge values. */
namespace SequencerMath
{
    /** Truncation toward zero, with NaN as 0 and the result kept within +-2^30. */
    inline int ToInt (double value) noexcept
    {
        if (! (value == value))
            return 0;
        if (value > 1073741824.0)
            return 1073741824;
        if (value < -1073741824.0)
            return -1073741824;
        return (int) value;
    }

    /** Nearest integer, halves up. */
    inline int Round (double value) noexcept { return ToInt (std::floor (value + 0.5)); }

    inline double Frac (double value) noexcept { return value - std::floor (value); }

    /** value mod count in 0 .. count - 1 (count > 0). */
    inline int Wrap (int value, int count) noexcept { return ((value % count) + count) % count; }

    inline double WrapDouble (double value, double count) noexcept
    {
        double r = std::fmod (value, count);
        if (r < 0.0)
            r += count;
        return r >= count ? 0.0 : r;
    }

    inline bool IsOn (float value) noexcept { return value >= 0.5f; }
} // namespace SequencerMath
} // namespace NORVELL_VEXEL

#pragma once

#include "VXD/modules/filters/LadderMath.h"

#include <cmath>

namespace NORVELL_VEXEL
{
/** What a resonant feedback loop writes back into its line: unchanged up to
    the knee in magnitude, above it saturated softly toward full scale, which
    it never passes. A loop that rings up on a resonance is held near full
    scale instead of climbing past it; anything below the knee is as it was. */
inline float LimitFeedback (float x) noexcept
{
    constexpr float knee = 0.8f;
    constexpr float room = 1.0f - knee;
    const float magnitude = std::fabs (x);
    if (! (magnitude > knee))
        return x;
    return std::copysign (knee + room * TanhSoftClip ((magnitude - knee) / room), x);
}

} // namespace NORVELL_VEXEL

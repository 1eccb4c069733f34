/*
 * Advances the easing and the bump, each with its own minimum gap, and paces the loop.
 */
#include "CoverFlowMotion.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
int CoverFlowMotion::SleepMs() const noexcept
{
    // Painted and stepped at 1000 gives 20 ms.
    const double wait = (double) framePeriodMs - (lastPaintMs - (double) lastStepMs);
    return std::clamp ((int) std::lround (wait), 10, 100);
}

void CoverFlowMotion::Step (double nowMs) noexcept
{
    lastPaintMs = nowMs;
    const float diff = (float) target - position;
    if (diff != 0.0f && lastPaintMs - (double) lastStepMs > 5.0)
    {
        // From 0 towards 3 the steps reach 0.2, then 0.387; the snap lets IsAtRest's exact
        // comparison succeed.
        if (std::fabs (diff) > 0.001f)
            position = position + diff / 15.0f;
        else
            position = (float) target;
        lastStepMs = (int) nowMs;
    }
    if (bump > 0 && lastPaintMs - lastBumpMs > 15.0)
    {
        bump += 5;
        if (bump > 100)
            bump = 0;
        lastBumpMs = nowMs;
    }
}

} // namespace NORVELL_VEXEL

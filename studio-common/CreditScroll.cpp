/*
 * The offset is worked out from the time since Start, so late ticks do not slow the scroll; only
 * the pulse moves by tick.
 */
#include "CreditScroll.h"

namespace NORVELL_STUDIO
{
void CreditScroll::SetLayoutHeight (int layoutHeight) noexcept
{
    wrap = layoutHeight + bandHeight;
    offset = bandHeight;
}

void CreditScroll::Start (int componentHeight, uint32_t nowMs) noexcept
{
    height = componentHeight;
    startMs = nowMs;
    offset = componentHeight;
}

void CreditScroll::Tick (uint32_t nowMs) noexcept
{
    // The unsigned difference survives a wrap of the millisecond counter; a time before the start
    // turns negative and leaves the offset alone.
    const int32_t elapsed = (int32_t) (nowMs - startMs);
    if (elapsed >= 0)
    {
        // At height 200 and 500 ms this gives 200 + 1500 / 100 = 215.
        offset = height + (elapsed + 1000) / 100;
        if (wrap > 0 && offset > wrap)
            offset %= wrap;
    }
    pulse -= pulseStep;
    if (pulse <= 0.0f)
        pulse = 1.0f;
}

} // namespace NORVELL_STUDIO

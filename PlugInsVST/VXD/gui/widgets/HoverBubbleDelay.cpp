#include "HoverBubbleDelay.h"

namespace NORVELL_VEXEL
{
void HoverBubbleDelay::Start (uint32_t now, int delayMs) noexcept
{
    // 0 marks "nothing pending", so an entry at tick 0 counts from tick 1.
    startTime = now != 0 ? now : 1;
    delay = delayMs;
}

bool HoverBubbleDelay::TakeIfDue (uint32_t now) noexcept
{
    if (startTime == 0 || (uint32_t) (now - startTime) <= (uint32_t) delay)
        return false;
    startTime = 0;
    return true;
}

} // namespace NORVELL_VEXEL

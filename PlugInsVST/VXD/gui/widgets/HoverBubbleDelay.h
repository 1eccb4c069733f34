#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** When a hovered knob shows its value bubble: pending from the mouse's
    entry, due at the first look more than the delay later (the tick count
    compared unsigned, so a wrap of the millisecond counter does no harm),
    and idle again once taken or cancelled. Times are milliseconds of the
    system tick count, passed in so tests drive them. */
class HoverBubbleDelay
{
public:
    void Start (uint32_t now, int delayMs) noexcept;
    void Cancel() noexcept { startTime = 0; }
    bool IsPending() const noexcept { return startTime != 0; }
    /** True once when the delay has passed; the delay is then over. */
    bool TakeIfDue (uint32_t now) noexcept;

private:
    uint32_t startTime = 0; // 0: nothing pending
    int delay = 0;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <cstdint>

namespace platform
{
/** The engine's monotonic clock: a tick counter and its rate, as the engine
    reads them for load measures and noise seeds. Tests may install their own
    tick source so that everything seeded from the clock is repeatable. */
class PerformanceCounter
{
public:
    using TickSource = int64_t (*)();

    /** Current tick count; never goes backwards. */
    static int64_t QueryCounter();

    /** Ticks per second. */
    static int64_t QueryFrequency();

    /** Replaces the tick source; nullptr restores the monotonic system clock. */
    static void SetTickSource (TickSource source);

    PerformanceCounter() = delete;
};

} // namespace platform

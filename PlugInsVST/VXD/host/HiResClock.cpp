/*
 * Measures time from a stored counter reading; Start must run first, as it sets both the mark and
 * the rate that ElapsedMs divides by.
 */
#include "HiResClock.h"

#include "platform/win/PerformanceCounter.h"

namespace NORVELL_VEXEL
{
void HiResClock::Start() noexcept
{
    startCount = platform::PerformanceCounter::QueryCounter();
    countsPerSecond = platform::PerformanceCounter::QueryFrequency();
    // Keeps the division in ElapsedMs away from zero.
    if (countsPerSecond <= 0)
        countsPerSecond = 1;
}

int64_t HiResClock::ElapsedTicks() const noexcept
{
    return platform::PerformanceCounter::QueryCounter() - startCount;
}

double HiResClock::ElapsedMs() const noexcept
{
    return (double) ElapsedTicks() / (double) countsPerSecond * 1000.0;
}

} // namespace NORVELL_VEXEL

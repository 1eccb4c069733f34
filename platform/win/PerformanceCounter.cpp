/*
 * Reads the time through an atomic function pointer, so the source can be swapped while other
 * threads query; the default turns the monotonic clock into nanoseconds.
 */
#include "PerformanceCounter.h"

#include <atomic>
#include <ctime>

namespace platform
{
namespace
{
constexpr int64_t nanosecondsPerSecond = 1000000000;

int64_t monotonicNanoseconds()
{
    timespec ts {};
    clock_gettime (CLOCK_MONOTONIC, &ts);
    return (int64_t) ts.tv_sec * nanosecondsPerSecond + ts.tv_nsec;
}

std::atomic<PerformanceCounter::TickSource> tickSource { &monotonicNanoseconds };
} // namespace

int64_t PerformanceCounter::QueryCounter()
{
    return tickSource.load (std::memory_order_acquire)();
}

int64_t PerformanceCounter::QueryFrequency()
{
    // Stays the same whatever source is installed, so a replacement's ticks are read as
    // nanoseconds too.
    return nanosecondsPerSecond;
}

void PerformanceCounter::SetTickSource (TickSource source)
{
    tickSource.store (source != nullptr ? source : &monotonicNanoseconds, std::memory_order_release);
}

} // namespace platform

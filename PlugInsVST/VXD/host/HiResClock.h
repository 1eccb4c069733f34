#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A start mark on the performance counter. */
struct HiResClock
{
    int64_t startCount = 0;
    int64_t countsPerSecond = 1;

    void Start() noexcept;
    int64_t ElapsedTicks() const noexcept;
    double ElapsedMs() const noexcept;
};

} // namespace NORVELL_VEXEL

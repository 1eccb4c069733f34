#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The TAP button's tempo: the time between two taps gives a tempo, which is
    averaged with the taps before it. A pause of 6 seconds or more starts over.
    Times are performance-counter ticks (injectable in tests). */
class TapTempo
{
public:
    static constexpr double restartSeconds = 6.0;
    static constexpr double minimumBpm = 10.0;
    static constexpr double maximumBpm = 300.0;
    static constexpr int64_t noTap = -1;

    /** One tap at `now` (ticks at `ticksPerSecond`). Returns true and the new
        average when the tap continues a run; false when it starts one. `counting`
        false (the tempo follows the host or a clock) also starts one. */
    bool Tap (int64_t now, int64_t ticksPerSecond, bool counting, double& averageBpm) noexcept;

    void Reset() noexcept;
    double GetAverage() const noexcept { return average; }
    int64_t GetLastTap() const noexcept { return lastTap; }

private:
    int64_t lastTap = noTap;
    double average = -1.0;
};

} // namespace NORVELL_VEXEL

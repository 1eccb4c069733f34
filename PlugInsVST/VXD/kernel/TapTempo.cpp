/*
 * Turns the gap between successive taps into a smoothed tempo; each tap's time is stored even when
 * the tap only starts a run.
 */
#include "TapTempo.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
bool TapTempo::Tap (int64_t now, int64_t ticksPerSecond, bool counting, double& averageBpm) noexcept
{
    const bool hasLast = lastTap != noTap && ticksPerSecond > 0 && now > lastTap;
    const double elapsed = hasLast ? (double) (now - lastTap) / (double) ticksPerSecond : restartSeconds;
    lastTap = now;
    if (! counting || elapsed >= restartSeconds || elapsed <= 0.0)
    {
        average = -1.0;
        return false;
    }
    const double bpm = std::clamp (60.0 / elapsed, minimumBpm, maximumBpm);
    // The old average weighs two thirds: at 120, a tap measuring 126 gives (240 + 126) / 3 = 122.
    average = average < 0.0 ? bpm : (2.0 * average + bpm) / 3.0;
    averageBpm = average;
    return true;
}

void TapTempo::Reset() noexcept
{
    lastTap = noTap;
    average = -1.0;
}

} // namespace NORVELL_VEXEL

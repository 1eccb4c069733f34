/*
 * Maps two integer scales to priority classes by rising thresholds: the first test that holds
 * decides, and values beyond either end fall into the end classes.
 */
#include "ThreadPriority.h"

namespace platform
{
ThreadPriority PriorityFromToolkitLevel (int level)
{
    if (level <= 1) return ThreadPriority::background;
    if (level <= 4) return ThreadPriority::low;
    if (level <= 6) return ThreadPriority::normal;
    if (level <= 8) return ThreadPriority::high;
    return ThreadPriority::highest;
}

ThreadPriority PriorityFromPlatformLevel (int level)
{
    if (level <= -2) return ThreadPriority::background;
    // Only -1 gets here, as lower values returned above.
    if (level < 0) return ThreadPriority::low;
    if (level == 0) return ThreadPriority::normal;
    if (level < 15) return ThreadPriority::high;
    return ThreadPriority::highest;
}

} // namespace platform

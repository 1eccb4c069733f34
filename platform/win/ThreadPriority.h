#pragma once

namespace platform
{
/** The priority classes our threads can ask for. The code above the platform
    speaks two numeric scales: the old toolkit's 0 to 10 (5 normal, 10 highest)
    and the platform's own values (0 normal, 1 and 2 raised, 15 and above time
    critical). Both are mapped here, once. */
enum class ThreadPriority
{
    background,
    low,
    normal,
    high,
    highest
};

/** Old toolkit scale 0 to 10; values outside are clamped. */
ThreadPriority PriorityFromToolkitLevel (int level);

/** Platform scale: negative lowers, 0 normal, 1 or 2 raised, 15 and above time critical. */
ThreadPriority PriorityFromPlatformLevel (int level);

} // namespace platform

/*
 * Keeps listeners by group and on each tick passes them one shared phase, so that they blink
 * together.
 */
#include "VXDTimer.h"

#include <vector>

namespace NORVELL_VEXEL
{
void VXDTimer::AddListener (int group, VXDTimerListener* listener)
{
    if (group >= 0 && group < groupCount && listener != nullptr)
        listeners.emplace (group, listener);
}

// Removes one registration per call, so a listener added twice to a group needs two calls. The
// return keeps the loop from advancing an erased iterator.
void VXDTimer::RemoveListener (int group, VXDTimerListener* listener)
{
    auto [first, last] = listeners.equal_range (group);
    for (auto it = first; it != last; ++it)
        if (it->second == listener)
        {
            listeners.erase (it);
            return;
        }
}

void VXDTimer::timerCallback()
{
    phase = ! phase;
    // A listener may remove itself while it is called: work on a copy.
    const std::vector<std::pair<int, VXDTimerListener*>> calls (listeners.begin(), listeners.end());
    for (const auto& [group, listener] : calls)
        listener->BlinkTick (group, phase);
}

} // namespace NORVELL_VEXEL

/*
 * Runs link timers on a clock that moves only when a test calls Advance, so their order and times
 * are repeatable. Advance steps from one due time to the next, calling the target and then the
 * settle hook at each. One mutex guards all the state, and pauses are recorded, not waited for.
 */
#include "ManualHWLinkTimers.h"

namespace vexel_test
{
void ManualHWLinkTimers::SetTarget (Target* newTarget)
{
    const std::lock_guard<std::mutex> guard (lock);
    target = newTarget;
}

uint32_t ManualHWLinkTimers::GetMillisecondCounter() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return now;
}

void ManualHWLinkTimers::StartTimer (int id, int periodMs)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Starting a running timer again replaces its period and counts from now.
    running[id] = { periodMs, now + (uint32_t) periodMs };
}

void ManualHWLinkTimers::StopTimer (int id)
{
    const std::lock_guard<std::mutex> guard (lock);
    running.erase (id);
}

bool ManualHWLinkTimers::IsTimerRunning (int id) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return running.count (id) != 0;
}

void ManualHWLinkTimers::Pause (int ms)
{
    const std::lock_guard<std::mutex> guard (lock);
    pauses.push_back (ms);
}

void ManualHWLinkTimers::SetSettle (std::function<void()> settle)
{
    const std::lock_guard<std::mutex> guard (lock);
    settleHook = std::move (settle);
}

std::vector<int> ManualHWLinkTimers::GetPauses() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pauses;
}

void ManualHWLinkTimers::Advance (int ms)
{
    uint32_t end = 0;
    {
        const std::lock_guard<std::mutex> guard (lock);
        end = now + (uint32_t) ms;
    }
    for (;;)
    {
        int id = -1;
        Target* receiver = nullptr;
        std::function<void()> settle;
        {
            const std::lock_guard<std::mutex> guard (lock);
            // The earliest due timer within the step (then the lowest id).
            int32_t earliest = 0;
            for (const auto& [timerId, timer] : running)
            {
                // The signed difference stays right when the counter wraps: from 0xFFFFFFF0 to
                // 0x10 is 32 ms.
                const int32_t untilDue = (int32_t) (timer.due - now);
                if ((int32_t) (end - timer.due) >= 0 && (id < 0 || untilDue < earliest))
                {
                    id = timerId;
                    earliest = untilDue;
                }
            }
            if (id < 0)
            {
                now = end;
                return;
            }
            Running& timer = running[id];
            now = timer.due;
            // Counting on from the due time avoids drift: with a period of 10, Advance (35) from 0
            // fires at 10, 20 and 30 and leaves 40 due.
            timer.due += (uint32_t) timer.period;
            receiver = target;
            settle = settleHook;
        }
        // Called with the lock released, since the target may start or stop timers, which takes
        // the same mutex. The next pass sees such changes.
        if (receiver != nullptr)
            receiver->LinkTimerExpired (id);
        if (settle)
            settle();
    }
}

} // namespace vexel_test

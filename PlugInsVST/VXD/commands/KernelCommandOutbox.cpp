/*
 * Passes commands to the kernel queue in order, holding those that do not fit until a timer or a
 * caller flushes them.
 */
#include "KernelCommandOutbox.h"

namespace NORVELL_VEXEL
{
KernelCommandOutbox::KernelCommandOutbox (KernelMessageQueue& queueB, int maxWaitingCommands)
    : queue (queueB), maxWaiting (maxWaitingCommands)
{
}

KernelCommandOutbox::~KernelCommandOutbox()
{
    stopTimer();
}

// A message containing the queue's empty marker is refused. While older commands wait, a new one
// joins them instead of overtaking. False means it was not taken.
bool KernelCommandOutbox::Push (const KernelMessage& message)
{
    for (const uint32_t word : message.words)
        if (word == KernelMessageQueue::emptyMarker)
            return false;
    if (waiting.empty() && queue.Push (message.words))
        return true;
    if (maxWaiting != unbounded && (int) waiting.size() >= maxWaiting)
        return false;
    waiting.push_back (message);
    if (! isTimerRunning())
        startTimer (retryIntervalMs);
    return true;
}

int KernelCommandOutbox::Flush()
{
    while (! waiting.empty() && queue.Push (waiting.front().words))
        waiting.pop_front();
    if (waiting.empty())
        stopTimer();
    return (int) waiting.size();
}

void KernelCommandOutbox::timerCallback()
{
    Flush();
}

} // namespace NORVELL_VEXEL

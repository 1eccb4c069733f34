#pragma once

#include "VXD/kernel/AudioKernelProxy.h"

#include <juce_events/juce_events.h>

#include <deque>

namespace NORVELL_VEXEL
{
/** The editing side's way into queue B. Queue B has a fixed number of slots
    and the kernel empties it once per block, so a burst (a whole project of
    records, a resend of every stored value) can outrun it: what the ring
    refuses waits here, in order, and goes in as the kernel makes room, from a
    message-thread timer or an explicit Flush. Nothing overtakes a command
    that is still waiting, and nothing is dropped: up to a bound of waiting
    commands, past which a command is refused, so its sender can tell.

    Message thread only (the single producer of queue B). */
class KernelCommandOutbox : public AudioKernelProxy::QueueBSink, private juce::Timer
{
public:
    static constexpr int retryIntervalMs = 2;

    static constexpr int unbounded = -1;

    explicit KernelCommandOutbox (KernelMessageQueue& queueB, int maxWaiting = unbounded);
    ~KernelCommandOutbox() override;

    KernelCommandOutbox (const KernelCommandOutbox&) = delete;
    KernelCommandOutbox& operator= (const KernelCommandOutbox&) = delete;

    /** Queues the command (straight into the ring when nothing waits); false
        for a record the ring can never take (one holding its marker), and when
        the ring is full and the bound of waiting commands reached. */
    bool Push (const KernelMessage& message) override;
    /** Moves waiting commands into the ring while it takes them; returns how many still wait. */
    int Flush();
    int GetWaitingCount() const noexcept { return (int) waiting.size(); }
    /** How many commands may wait at most (unbounded: any number). */
    void SetMaxWaiting (int count) noexcept { maxWaiting = count; }
    int GetMaxWaiting() const noexcept { return maxWaiting; }

private:
    void timerCallback() override;

    KernelMessageQueue& queue;
    std::deque<KernelMessage> waiting;
    int maxWaiting;
};

} // namespace NORVELL_VEXEL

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
    message-thread timer or an explicit Flush. Nothing is dropped, and nothing
    overtakes a command that is still waiting.

    Message thread only (the single producer of queue B). */
class KernelCommandOutbox : public AudioKernelProxy::QueueBSink, private juce::Timer
{
public:
    static constexpr int retryIntervalMs = 2;

    explicit KernelCommandOutbox (KernelMessageQueue& queueB);
    ~KernelCommandOutbox() override;

    KernelCommandOutbox (const KernelCommandOutbox&) = delete;
    KernelCommandOutbox& operator= (const KernelCommandOutbox&) = delete;

    /** Queues the command (straight into the ring when nothing waits); false
        only for a record the ring can never take (one holding its marker). */
    bool Push (const KernelMessage& message) override;
    /** Moves waiting commands into the ring while it takes them; returns how many still wait. */
    int Flush();
    int GetWaitingCount() const noexcept { return (int) waiting.size(); }

private:
    void timerCallback() override;

    KernelMessageQueue& queue;
    std::deque<KernelMessage> waiting;
};

} // namespace NORVELL_VEXEL

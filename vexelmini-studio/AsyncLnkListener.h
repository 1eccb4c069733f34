#pragma once

#include "LnkManagerListener.h"

#include "platform/lockfree/CALockFreeQueueExt.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace NORVELL_MINI
{
/** Hands the link's events to the message thread: an event raised on any
    thread is queued as the record {event, a, b, c}, and a 200 ms timer on
    the message thread delivers what waits, in order, to the wrapped
    listener. The ring holds 12 records; an event that finds it full is
    dropped (the model keeps every value, the views refresh from it). */
class AsyncLnkListener final : public LnkManagerListener, public juce::MessageListener, private juce::Timer
{
public:
    static constexpr int queueCapacity = 50;
    static constexpr int recordSize = 4;
    static constexpr int emptyMarker = 1000000001;
    static constexpr int deliveryPeriodMs = 200;

    /** `listener` is not owned and must outlive this wrapper. */
    explicit AsyncLnkListener (LnkManagerListener& listener);
    ~AsyncLnkListener() override;

    /** Queues the event; from any thread. */
    void OnLnkManagerEvent (int event, int a, int b, int c) override;
    /** Delivers every waiting record; on the message thread (the timer's tick). */
    void DeliverWaiting();
    void handleMessage (const juce::Message& message) override;

private:
    void timerCallback() override { DeliverWaiting(); }

    LnkManagerListener& listener;
    NORVELL_VEXEL::CALockFreeQueueExt queue;
    // The ring takes one producer; the MIDI input thread and the search's end both raise events.
    std::mutex producerLock;
};

} // namespace NORVELL_MINI

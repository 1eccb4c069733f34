/*
 * Carries link events between threads. Producers push four-integer records under a lock, and each
 * timer tick pops until the ring is empty, calling the wrapped listener through handleMessage.
 */
#include "AsyncLnkListener.h"

namespace NORVELL_MINI
{
namespace
{
/** One event on its way to the wrapped listener. */
struct LnkEventMessage final : juce::Message
{
    LnkEventMessage (int e, int x, int y, int z) : event (e), a (x), b (y), c (z) {}
    const int event, a, b, c;
};
} // namespace

AsyncLnkListener::AsyncLnkListener (LnkManagerListener& wrapped)
    : listener (wrapped), queue (queueCapacity, recordSize, emptyMarker)
{
    startTimer (deliveryPeriodMs);
}

AsyncLnkListener::~AsyncLnkListener()
{
    // The queue is destroyed before the timer base, so ticks must end here first.
    stopTimer();
}

void AsyncLnkListener::OnLnkManagerEvent (int event, int a, int b, int c)
{
    const int32_t record[recordSize] = { event, a, b, c };
    const std::lock_guard<std::mutex> guard (producerLock);
    queue.Push (record);
}

void AsyncLnkListener::DeliverWaiting()
{
    int32_t record[recordSize];
    while (queue.Pop (record))
    {
        // Handled directly, not posted, so order is kept and the pointer frees the message after
        // each pass.
        const juce::Message::Ptr message = new LnkEventMessage (record[0], record[1], record[2], record[3]);
        handleMessage (*message);
    }
}

void AsyncLnkListener::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const LnkEventMessage*> (&message))
        listener.OnLnkManagerEvent (event->event, event->a, event->b, event->c);
}

} // namespace NORVELL_MINI

/*
 * Carries lights, commands and screen records from the threads that produce them to the feedback
 * thread. Each push picks the ring set of the calling thread, so the audio thread never waits for
 * a lock while the other threads take turns on a mutex. Lights and commands raise a flag and are
 * drained by SendTo or Drop; screen records are counted instead and popped one at a time. A screen
 * record that finds its ring full is held in a single pending slot until a retry succeeds.
 */
#include "VXDFeedbackQueues.h"

#include "VXDHWMapper.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
void FillRecord (int32_t* record, int size) noexcept
{
    std::fill (record, record + size, 0);
}
} // namespace

// MarkAudioThread must have run on the audio thread first; until then its pushes go through the
// mutex like those of other threads.
template <typename Push>
bool VXDFeedbackQueues::WithProducerQueues (Push&& push) noexcept
{
    if (IsAudioThread())
        return push (audioQueues);
    const std::lock_guard<std::mutex> guard (otherProducers);
    return push (otherQueues);
}

bool VXDFeedbackQueues::PushLed (int code, int state) noexcept
{
    const int32_t pair[2] = { code, state != 0 ? 1 : 0 };
    if (! WithProducerQueues ([&] (ProducerQueues& q) { return q.lightQueue.Push (pair); }))
        return false;
    // Raised only after the push, so a thread that sees the flag also finds the record.
    sendQueued.store (true, std::memory_order_release);
    return true;
}

bool VXDFeedbackQueues::PushScreenRecordTo (ProducerQueues& queues, const int32_t* record, std::atomic<int>& waiting) noexcept
{
    if (queues.screenQueue.Push (record))
    {
        waiting.fetch_add (1, std::memory_order_acq_rel);
        return true;
    }
    // The false result here means the record is held back, not lost, though it replaces an earlier
    // pending one. It is left out of the count until a retry puts it in the ring.
    std::memcpy (queues.pendingRecord, record, sizeof (queues.pendingRecord));
    queues.hasPendingRecord = true;
    return false;
}

bool VXDFeedbackQueues::RetryPendingRecord (ProducerQueues& queues, std::atomic<int>& waiting) noexcept
{
    if (! queues.hasPendingRecord || ! queues.screenQueue.Push (queues.pendingRecord))
        return false;
    queues.hasPendingRecord = false;
    waiting.fetch_add (1, std::memory_order_acq_rel);
    return true;
}

bool VXDFeedbackQueues::PushScreenRecord (const int32_t* record) noexcept
{
    return WithProducerQueues ([&] (ProducerQueues& q) { return PushScreenRecordTo (q, record, screenRecordsWaiting); });
}

bool VXDFeedbackQueues::PushScreenText (const char* characters, int length, int firstPrefix, int secondPrefix) noexcept
{
    int32_t record[screenRecordSize];
    FillRecord (record, screenRecordSize);
    record[0] = screenTextRecord;
    record[1] = ((secondPrefix & 0xff) << 8) | (firstPrefix & 0xff);
    // 126 characters and the two header integers fill the record exactly, leaving no closing zero;
    // the reader also stops at the record's size.
    const int count = std::clamp (length, 0, maxScreenCharacters);
    for (int i = 0; i < count; ++i)
        record[2 + i] = (uint8_t) characters[i]; // never the marker: characters are 0..255
    return PushScreenRecord (record);
}

bool VXDFeedbackQueues::PushParameterDisplay (int parameterId) noexcept
{
    int32_t record[screenRecordSize];
    FillRecord (record, screenRecordSize);
    record[0] = parameterDisplayRecord;
    record[1] = parameterId;
    return PushScreenRecord (record);
}

bool VXDFeedbackQueues::PushCommand (int command, const uint8_t* payload, int length) noexcept
{
    // 126 integers of 4 bytes give room for 504 payload bytes; a longer payload is refused, not
    // cut.
    constexpr int maxPayload = (commandRecordSize - 2) * 4;
    if (length < 0 || length > maxPayload || (length > 0 && payload == nullptr))
        return false;
    int32_t record[commandRecordSize];
    FillRecord (record, commandRecordSize);
    record[0] = command;
    record[1] = length;
    // Four bytes go into each integer, lowest first: byte 5 lands in record[3], bits 8 to 15.
    // SendQueuesTo unpacks in the same order.
    for (int i = 0; i < length; ++i)
        record[2 + i / 4] |= (int32_t) ((uint32_t) payload[i] << (8 * (i % 4)));
    if (! WithProducerQueues ([&] (ProducerQueues& q) { return q.commandQueue.Push (record); }))
        return false;
    sendQueued.store (true, std::memory_order_release);
    return true;
}

// The screen rings are left alone, because their records still feed the mirror when this instance
// is not bound.
void VXDFeedbackQueues::Drop() noexcept
{
    int32_t pair[2];
    int32_t record[commandRecordSize];
    for (ProducerQueues* queues : { &audioQueues, &otherQueues })
    {
        while (queues->lightQueue.Pop (pair)) {}
        while (queues->commandQueue.Pop (record)) {}
    }
}

// Sends all waiting lights before the commands. The exit test after each record lets a stopping
// thread leave early; what is not yet popped stays queued.
bool VXDFeedbackQueues::SendQueuesTo (ProducerQueues& queues, VXDHWMapper& mapper, VXDHWClient& processor, const juce::Thread& sender)
{
    int32_t pair[2];
    while (queues.lightQueue.Pop (pair))
    {
        mapper.SetLed (pair[0], pair[1] != 0, &processor);
        if (sender.threadShouldExit())
            return false;
    }
    int32_t record[commandRecordSize];
    while (queues.commandQueue.Pop (record))
    {
        uint8_t payload[(commandRecordSize - 2) * 4];
        // Keeps the copy within the payload buffer whatever length the record holds.
        const int length = std::clamp ((int) record[1], 0, (int) sizeof (payload));
        for (int i = 0; i < length; ++i)
            payload[i] = (uint8_t) ((uint32_t) record[2 + i / 4] >> (8 * (i % 4)));
        mapper.SendCommand (record[0], payload, length);
        if (sender.threadShouldExit())
            return false;
    }
    return true;
}

bool VXDFeedbackQueues::SendTo (VXDHWMapper& mapper, VXDHWClient& processor, const juce::Thread& sender)
{
    if (! SendQueuesTo (audioQueues, mapper, processor, sender) || sender.threadShouldExit())
        return false;
    return SendQueuesTo (otherQueues, mapper, processor, sender) && ! sender.threadShouldExit();
}

bool VXDFeedbackQueues::PopScreenRecord (int32_t* record) noexcept
{
    bool popped = audioQueues.screenQueue.Pop (record);
    if (! popped)
    {
        // The lock is needed because the retry below pushes into this ring, which makes the
        // feedback thread a producer for that moment.
        const std::lock_guard<std::mutex> guard (otherProducers);
        popped = otherQueues.screenQueue.Pop (record);
        if (popped)
            screenRecordsWaiting.fetch_sub (1, std::memory_order_acq_rel);
        // A record that waited for room gets it now.
        RetryPendingRecord (otherQueues, screenRecordsWaiting);
        return popped;
    }
    // No retry for the audio ring here: its pushes belong to the audio thread, which calls
    // RetryAudioPendingRecord itself.
    screenRecordsWaiting.fetch_sub (1, std::memory_order_acq_rel);
    return true;
}

} // namespace NORVELL_VEXEL

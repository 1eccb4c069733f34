#pragma once

#include "platform/lockfree/CALockFreeQueueExt.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace juce
{
class Thread;
}

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDHWMapper;

/** The rings of the controller feedback: lights, screen records and
    controller commands queued by the producers, emptied by the feedback
    thread; and the screen mirror records the feedback thread queues for the
    on-screen controller. The audio thread pushes into rings of its own, with
    no lock; every other thread shares a second set, one producer at a time.
    A screen record that finds its ring full waits as the pending record
    (the newest wins). */
class VXDFeedbackQueues
{
public:
    static constexpr int commandRecordSize = 128;
    static constexpr int screenRecordSize = 128;
    static constexpr int mirrorRecordSize = 9;
    static constexpr int mirrorRecordBytes = 36;
    static constexpr int maxScreenCharacters = 126;

    static constexpr int screenTextRecord = 1;
    static constexpr int parameterDisplayRecord = 2;

    /** The audio thread calls this at the start of every block. */
    void MarkAudioThread() noexcept { audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed); }
    bool IsAudioThread() const noexcept { return std::this_thread::get_id() == audioThread.load (std::memory_order_relaxed); }

    // Producers (the audio thread or any thread that sets parameters).
    bool PushLed (int code, int state) noexcept;
    /** A type-1 record of at most 126 characters. */
    bool PushScreenText (const char* characters, int length, int firstPrefix, int secondPrefix) noexcept;
    bool PushParameterDisplay (int parameterId) noexcept;
    bool PushCommand (int command, const uint8_t* payload, int length) noexcept;
    /** Audio thread: its own waiting screen record tries the ring again. */
    void RetryAudioPendingRecord() noexcept { RetryPendingRecord (audioQueues, screenRecordsWaiting); }

    /** True once when lights or commands were queued since the last call. */
    bool TakeSendQueued() noexcept { return sendQueued.exchange (false, std::memory_order_acq_rel); }
    /** Screen records in the screen rings. */
    int GetScreenRecordsWaiting() const noexcept { return screenRecordsWaiting.load (std::memory_order_acquire); }

    // The feedback thread.
    /** Every light and command of both producers to the mapper, for
        `processor`; false when `sender` was told to exit on the way. */
    bool SendTo (VXDHWMapper& mapper, VXDHWClient& processor, const juce::Thread& sender);
    /** Every light and command dropped: this instance is not the bound one. */
    void Drop() noexcept;
    /** The waiting screen record, if any (the audio thread's first). */
    bool PopScreenRecord (int32_t* record) noexcept;
    /** A full mirror queue drops the record. */
    bool PushMirror (const int32_t* nineWords) noexcept { return mirrorQueue.Push (nineWords); }

    /** The audio thread: one 36-byte mirror record as nine integers; false when none waits. */
    bool PopMirror (int32_t* nineWords) noexcept { return mirrorQueue.Pop (nineWords); }

private:
    /** The rings of one producer: the audio thread's, or those every other thread shares under a lock. */
    struct ProducerQueues
    {
        ProducerQueues() { std::fill (std::begin (pendingRecord), std::end (pendingRecord), -1); }

        CALockFreeQueueExt commandQueue { commandRecordSize, commandRecordSize, -1 };
        CALockFreeQueueExt lightQueue { 6900, 2, -1 };
        CALockFreeQueueExt screenQueue { 128, screenRecordSize, -1 };
        int32_t pendingRecord[screenRecordSize];
        bool hasPendingRecord = false;
    };

    /** Runs `push` on the calling thread's queues. */
    template <typename Push>
    bool WithProducerQueues (Push&& push) noexcept;
    bool PushScreenRecord (const int32_t* record) noexcept;
    static bool PushScreenRecordTo (ProducerQueues& queues, const int32_t* record, std::atomic<int>& waiting) noexcept;
    static bool RetryPendingRecord (ProducerQueues& queues, std::atomic<int>& waiting) noexcept;
    static bool SendQueuesTo (ProducerQueues& queues, VXDHWMapper& mapper, VXDHWClient& processor, const juce::Thread& sender);

    ProducerQueues audioQueues, otherQueues;
    std::mutex otherProducers;
    std::atomic<std::thread::id> audioThread {};
    CALockFreeQueueExt mirrorQueue { mirrorRecordBytes, mirrorRecordSize, -1 };
    /** A light or command record was queued since the last tick. */
    std::atomic<bool> sendQueued { false };
    /** Screen records in the screen queue, counted by the pushers and the thread that pops them. */
    std::atomic<int> screenRecordsWaiting { 0 };
};

} // namespace NORVELL_VEXEL

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vexel_host
{
/** What the plug-in tells the host through its callbacks, recorded without
    locks or allocation from any thread (the render thread included) and
    printed later by the main thread. A ring that the main thread empties on
    every pass of its loop, so it is sized for what arrives between two
    passes rather than for a whole run; a record that finds it full is
    counted as dropped. */
class HostEventLog
{
public:
    enum class Kind : int32_t
    {
        controlChanged,
        gestureBegin,
        gestureEnd,
        midiOut,
        windowSize,
        /** The render thread's control change that the plug-in refused: a = the script line, b = the index, c = the result. */
        controlRefused
    };

    struct Record
    {
        Kind kind = Kind::controlChanged;
        int32_t slot = 0;
        int64_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
        uint8_t data[4] {};
    };

    /** `capacity` is rounded up to a power of two. */
    explicit HostEventLog (uint32_t capacity = 1u << 14);

    /** Any thread. False, with the record counted as dropped, when the ring is full. */
    bool Append (const Record& record) noexcept;

    /** Main thread: hands every complete record not yet seen to `visit`, in order. */
    template <typename Visitor>
    void Drain (Visitor&& visit)
    {
        for (;;)
        {
            Slot& slot = slots[readIndex & mask];
            if (slot.sequence.load (std::memory_order_acquire) != readIndex + 1)
                return;
            const Record record = slot.record;
            // The slot is free again for the record that lands on it one lap later.
            slot.sequence.store (readIndex + capacity, std::memory_order_release);
            ++readIndex;
            visit (record);
        }
    }

    uint64_t GetDropped() const noexcept { return dropped.load (std::memory_order_relaxed); }
    uint32_t GetCapacity() const noexcept { return capacity; }

private:
    /** A slot is free for the record numbered `sequence` and holds record n once `sequence` is n + 1. */
    struct Slot
    {
        std::atomic<uint64_t> sequence { 0 };
        Record record;
    };

    static uint32_t RoundUp (uint32_t count) noexcept;

    const uint32_t capacity;
    const uint64_t mask;
    std::unique_ptr<Slot[]> slots;
    alignas (64) std::atomic<uint64_t> writeIndex { 0 };
    alignas (64) uint64_t readIndex = 0;
    std::atomic<uint64_t> dropped { 0 };
};

} // namespace vexel_host

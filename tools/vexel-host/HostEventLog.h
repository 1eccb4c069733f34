#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace vexel_host
{
/** What the plug-in tells the host through its callbacks, recorded without
    locks or allocation from any thread (the render thread included) and
    printed later by the main thread. Fixed capacity: records beyond it are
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
        windowSize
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

    explicit HostEventLog (uint32_t capacity = 1u << 18);

    void Append (const Record& record) noexcept;

    /** Main thread: hands every complete record not yet seen to `visit`, in order. */
    template <typename Visitor>
    void Drain (Visitor&& visit)
    {
        const auto written = std::min<uint64_t> (writeIndex.load (std::memory_order_acquire), capacity);
        while (readIndex < written && slots[readIndex].ready.load (std::memory_order_acquire))
            visit (slots[readIndex++].record);
    }

    uint64_t GetDropped() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    struct Slot
    {
        std::atomic<bool> ready { false };
        Record record;
    };

    uint32_t capacity;
    std::unique_ptr<Slot[]> slots;
    std::atomic<uint64_t> writeIndex { 0 };
    uint64_t readIndex = 0;
    std::atomic<uint64_t> dropped { 0 };
};

} // namespace vexel_host

#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace StreamingService
{
/** Single-producer single-consumer ring of Capacity elements, without locks.
    It has Capacity + 1 slots and keeps one always free, so "empty" (head equal
    to tail) and "full" ((tail + 1) mod slots equal to head) need no counter.

    The producer owns the tail and the consumer the head. An element is written
    before the tail that covers it is released, and read before the head that
    frees it is released; each side acquires the other's index before using the
    slots it covers. Elements are copied whole, so T must be trivially copyable. */
template <typename T, int Capacity = 1152>
class SPSCLockFreeFIFO
{
public:
    static_assert (Capacity > 0, "a ring holds at least one element");
    static_assert (std::is_trivially_copyable_v<T>, "elements are copied as plain bytes");

    static constexpr int capacity = Capacity;
    static constexpr int slotCount = Capacity + 1;

    SPSCLockFreeFIFO() = default;
    SPSCLockFreeFIFO (const SPSCLockFreeFIFO&) = delete;
    SPSCLockFreeFIFO& operator= (const SPSCLockFreeFIFO&) = delete;

    /** Producer side. Copies the element in, or returns false without effect when full. */
    bool Push (const T& element) noexcept
    {
        const int tail = tailIndex.load (std::memory_order_relaxed);
        const int next = Next (tail);
        if (next == headIndex.load (std::memory_order_acquire))
            return false;

        slots[tail] = element;
        tailIndex.store (next, std::memory_order_release);
        return true;
    }

    /** Consumer side. Copies the oldest element out, or returns false, leaving
        `element` untouched, when empty. */
    bool Pop (T& element) noexcept
    {
        const int head = headIndex.load (std::memory_order_relaxed);
        if (head == tailIndex.load (std::memory_order_acquire))
            return false;

        element = slots[head];
        headIndex.store (Next (head), std::memory_order_release);
        return true;
    }

    /** Consumer side: true when nothing is waiting. */
    bool IsEmpty() const noexcept
    {
        return headIndex.load (std::memory_order_relaxed) == tailIndex.load (std::memory_order_acquire);
    }

    /** Elements waiting; exact on either side's own thread when the other is idle,
        a snapshot otherwise. */
    int GetCount() const noexcept
    {
        const int head = headIndex.load (std::memory_order_acquire);
        const int tail = tailIndex.load (std::memory_order_acquire);
        return tail >= head ? tail - head : tail + slotCount - head;
    }

    uint32_t GetDebugId() const noexcept { return debugId; }

private:
    static constexpr int Next (int index) noexcept { return index + 1 == slotCount ? 0 : index + 1; }

    uint32_t debugId = 0;
    // Each index is written by one side only; apart so the two threads never share a line.
    alignas (64) std::atomic<int> headIndex { 0 };
    alignas (64) std::atomic<int> tailIndex { 0 };
    alignas (64) T slots[slotCount] {};
};

} // namespace StreamingService

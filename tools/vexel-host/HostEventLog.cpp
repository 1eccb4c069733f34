#include "HostEventLog.h"

namespace vexel_host
{
uint32_t HostEventLog::RoundUp (uint32_t count) noexcept
{
    uint32_t rounded = 1;
    while (rounded < count && rounded < (1u << 30))
        rounded <<= 1;
    return rounded;
}

HostEventLog::HostEventLog (uint32_t slotCount)
    : capacity (RoundUp (slotCount)), mask (capacity - 1), slots (new Slot[capacity])
{
    for (uint32_t i = 0; i < capacity; ++i)
        slots[i].sequence.store (i, std::memory_order_relaxed);
}

bool HostEventLog::Append (const Record& record) noexcept
{
    // Several threads may append: each claims the next number, then fills its slot.
    uint64_t index = writeIndex.load (std::memory_order_relaxed);
    for (;;)
    {
        Slot& slot = slots[index & mask];
        const uint64_t sequence = slot.sequence.load (std::memory_order_acquire);
        if (sequence == index)
        {
            if (writeIndex.compare_exchange_weak (index, index + 1, std::memory_order_relaxed))
            {
                slot.record = record;
                slot.sequence.store (index + 1, std::memory_order_release);
                return true;
            }
        }
        else if (sequence < index)
        {
            // The main thread has not taken the record of the lap before yet: full.
            dropped.fetch_add (1, std::memory_order_relaxed);
            return false;
        }
        else
        {
            index = writeIndex.load (std::memory_order_relaxed);
        }
    }
}

} // namespace vexel_host

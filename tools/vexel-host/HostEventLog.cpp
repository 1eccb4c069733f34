#include "HostEventLog.h"

namespace vexel_host
{
HostEventLog::HostEventLog (uint32_t slotCount)
    : capacity (slotCount > 0 ? slotCount : 1), slots (new Slot[capacity])
{
}

void HostEventLog::Append (const Record& record) noexcept
{
    const auto index = writeIndex.fetch_add (1, std::memory_order_acq_rel);
    if (index >= capacity)
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    slots[index].record = record;
    slots[index].ready.store (true, std::memory_order_release);
}

} // namespace vexel_host

/*
 * Passes integer records through a ring in which a slot holding `emptyMarker` is free, so no
 * shared count is needed. Push moves `writeIndex` and Pop moves `readIndex`, so at most one thread
 * may push and one may pop at a time.
 */
#include "CALockFreeQueueExt.h"

namespace NORVELL_VEXEL
{

CALockFreeQueueExt::CALockFreeQueueExt (int32_t ringCapacity, int32_t size, int32_t marker)
    : recordSize (size > 0 ? size : 1),
      emptyMarker (marker),
      capacity (ringCapacity > 0 ? ringCapacity : 1),
      ring (new std::atomic<int32_t>[(size_t) capacity])
{
    for (int32_t i = 0; i < capacity; ++i)
        ring[(size_t) i].store (emptyMarker, std::memory_order_relaxed);
}

int32_t CALockFreeQueueExt::ResolveCount (int32_t count) const noexcept
{
    // A negative count stands for a whole record.
    if (count < 0)
        return recordSize;
    if (count > recordSize || count > capacity)
        return -1;
    return count;
}

bool CALockFreeQueueExt::Push (const int32_t* values, int32_t count) noexcept
{
    count = ResolveCount (count);
    if (count < 0)
        return false;

    // All slots are checked before any is written, so a failed push changes nothing. A value equal
    // to the marker would look like a free slot.
    for (int32_t i = 0, slot = writeIndex; i < count; ++i, slot = Next (slot))
        if (values[i] == emptyMarker || ring[(size_t) slot].load (std::memory_order_acquire) != emptyMarker)
            return false;

    int32_t slot = writeIndex;
    for (int32_t i = 0; i < count; ++i, slot = Next (slot))
        ring[(size_t) slot].store (values[i], std::memory_order_release);
    writeIndex = slot;
    return true;
}

bool CALockFreeQueueExt::Pop (int32_t* destination, int32_t count) noexcept
{
    count = ResolveCount (count);
    if (count < 0)
        return false;

    for (int32_t i = 0, slot = readIndex; i < count; ++i, slot = Next (slot))
        if (ring[(size_t) slot].load (std::memory_order_acquire) == emptyMarker)
            return false;

    int32_t slot = readIndex;
    for (int32_t i = 0; i < count; ++i, slot = Next (slot))
    {
        // Relaxed is enough after the acquire above. The copy must precede the store, which lets
        // Push reuse the slot.
        destination[i] = ring[(size_t) slot].load (std::memory_order_relaxed);
        ring[(size_t) slot].store (emptyMarker, std::memory_order_release);
    }
    readIndex = slot;
    return true;
}

} // namespace NORVELL_VEXEL

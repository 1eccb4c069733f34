/*
 * Hands out fixed-size, zeroed objects from one aligned block and takes them back. Allocate
 * prefers the object given back last, linked through the header words, and otherwise takes the
 * next index that was never used. Free works out the index from the address and relinks the
 * object. Allocate publishes usedObjects, and Prefault reads it from the other thread to decide
 * how far the block must be resident.
 */
#include "ModuleStatePool.h"

#include "ModuleSlot.h"

#include "platform/win/AlignedMemory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
constexpr size_t storageAlignment = 64;
} // namespace

bool ModuleStatePool::Create (int number, int count, size_t size)
{
    Destroy();
    // The count stays below 0xfff so that no index equals the end-of-list mark, and a size that is
    // a multiple of 16 keeps each payload 16-byte aligned inside the 64-byte aligned block.
    if (count <= 0 || count >= maxObjects || size <= headerBytes || size % 16 != 0)
        return false;
    storage = static_cast<uint8_t*> (platform::AlignedMemory::Reserve ((size_t) count * size, storageAlignment));
    if (storage == nullptr)
        return false;

    classNumber = number;
    objectCount = count;
    objectSize = size;
    // The free list holds only objects given back; the untouched rest follows it in index order.
    firstFree = -1;
    freeCount = count;
    usedObjects.store (0, std::memory_order_release);
    residentObjects = 0;
    return true;
}

void ModuleStatePool::Destroy() noexcept
{
    platform::AlignedMemory::Free (storage);
    storage = nullptr;
    objectCount = 0;
    objectSize = 0;
    freeCount = 0;
    firstFree = -1;
    usedObjects.store (0, std::memory_order_release);
    residentObjects = 0;
}

void ModuleStatePool::Prefault (int spare) noexcept
{
    if (storage == nullptr)
        return;
    // With 10 objects used and a spare of 4, objects 0 to 13 must be resident, capped at
    // objectCount; those below residentObjects were done by an earlier call.
    const int wanted = std::min (objectCount, usedObjects.load (std::memory_order_acquire) + std::max (spare, 0));
    if (wanted <= residentObjects)
        return;
    platform::AlignedMemory::Prefault (storage + (size_t) residentObjects * objectSize, (size_t) (wanted - residentObjects) * objectSize);
    residentObjects = wanted;
}

uint32_t& ModuleStatePool::HeaderWord (int index) noexcept
{
    return *reinterpret_cast<uint32_t*> (storage + (size_t) index * objectSize);
}

ModuleSlot* ModuleStatePool::Allocate (int kind, const KernelGlobals* tables) noexcept
{
    const int used = usedObjects.load (std::memory_order_relaxed);
    int index = -1;
    if (firstFree >= 0)
    {
        if (firstFree >= used)
            return nullptr;
        index = firstFree;
        const uint32_t header = HeaderWord (index);
        if ((header & freeBit) == 0)
            return nullptr;  // the list no longer describes the objects: take nothing
        // The link is read before the memset, which wipes the header together with the payload.
        const uint32_t next = header & nextMask;
        firstFree = next == endOfList ? -1 : (int) next;
        // An object used before holds its last module's state.
        std::memset (storage + (size_t) index * objectSize, 0, objectSize);
    }
    else if (used < objectCount)
    {
        index = used;
        usedObjects.store (used + 1, std::memory_order_release);
    }
    else
    {
        return nullptr;
    }
    --freeCount;

    // Marks the object as in use, since freeBit stays clear: index 5 of class 2 gives 0x02005fff.
    HeaderWord (index) = endOfList | ((uint32_t) index << ownIndexShift) | (((uint32_t) classNumber & classMask) << classShift);

    auto* slot = new (storage + (size_t) index * objectSize + headerBytes) ModuleSlot();
    slot->Init (kind, tables);
    return slot;
}

int ModuleStatePool::IndexOf (const void* payload) const noexcept
{
    if (storage == nullptr || payload == nullptr)
        return -1;
    // std::less gives a total order even for pointers into unrelated memory, where a plain < need
    // not.
    std::less<const void*> before;
    const uint8_t* first = storage + headerBytes;
    const uint8_t* end = storage + (size_t) objectCount * objectSize;
    if (before (payload, first) || ! before (payload, end))
        return -1;
    const size_t offset = (size_t) (static_cast<const uint8_t*> (payload) - first);
    // Only exact payload starts pass: with 1040-byte objects, offset 2080 is object 2 and offset
    // 2088 is refused.
    if (offset % objectSize != 0)
        return -1;
    return (int) (offset / objectSize);
}

bool ModuleStatePool::Owns (const void* payload) const noexcept
{
    return IndexOf (payload) >= 0;
}

void ModuleStatePool::Free (void* payload) noexcept
{
    const int index = IndexOf (payload);
    // An object never handed out is free already.
    if (index < 0 || index >= usedObjects.load (std::memory_order_relaxed))
        return;
    uint32_t& header = HeaderWord (index);
    if ((header & freeBit) != 0)
        return;
    const uint32_t next = firstFree < 0 ? endOfList : (uint32_t) firstFree;
    // The own index and class bits survive; the payload keeps its old contents until Allocate
    // clears it.
    header = (header & ~nextMask) | next | freeBit;
    firstFree = index;
    ++freeCount;
}

} // namespace NORVELL_VEXEL

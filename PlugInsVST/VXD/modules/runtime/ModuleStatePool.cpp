#include "ModuleStatePool.h"

#include "ModuleSlot.h"

#include "platform/win/AlignedMemory.h"

#include <cstring>
#include <functional>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
constexpr size_t pageBytes = 4096;
constexpr size_t storageAlignment = 64;
} // namespace

bool ModuleStatePool::Create (int number, int count, size_t size)
{
    Destroy();
    if (count <= 0 || count >= maxObjects || size <= headerBytes || size % 16 != 0)
        return false;
    storage = static_cast<uint8_t*> (platform::AlignedMemory::Allocate ((size_t) count * size, storageAlignment));
    if (storage == nullptr)
        return false;

    // The pages must exist before the audio thread first touches them.
    volatile uint8_t* touch = storage;
    for (size_t offset = 0; offset < (size_t) count * size; offset += pageBytes)
        touch[offset] = 0;

    classNumber = number;
    objectCount = count;
    objectSize = size;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t next = i + 1 < count ? (uint32_t) (i + 1) : endOfList;
        HeaderWord (i) = next | ((uint32_t) i << ownIndexShift) | (((uint32_t) number & classMask) << classShift) | freeBit;
    }
    firstFree = 0;
    freeCount = count;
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
}

uint32_t& ModuleStatePool::HeaderWord (int index) noexcept
{
    return *reinterpret_cast<uint32_t*> (storage + (size_t) index * objectSize);
}

ModuleSlot* ModuleStatePool::Allocate (int kind, const KernelGlobals* tables) noexcept
{
    if (firstFree < 0 || firstFree >= objectCount)
        return nullptr;

    const int index = firstFree;
    uint8_t* object = storage + (size_t) index * objectSize;
    const uint32_t header = HeaderWord (index);
    if ((header & freeBit) == 0)
        return nullptr;  // the list no longer describes the objects: take nothing
    const uint32_t next = header & nextMask;
    firstFree = next == endOfList ? -1 : (int) next;
    --freeCount;

    std::memset (object, 0, objectSize);
    HeaderWord (index) = (header & ~(freeBit | nextMask)) | endOfList;

    auto* slot = new (object + headerBytes) ModuleSlot();
    slot->Init (kind, tables);
    return slot;
}

int ModuleStatePool::IndexOf (const void* payload) const noexcept
{
    if (storage == nullptr || payload == nullptr)
        return -1;
    std::less<const void*> before;
    const uint8_t* first = storage + headerBytes;
    const uint8_t* end = storage + (size_t) objectCount * objectSize;
    if (before (payload, first) || ! before (payload, end))
        return -1;
    const size_t offset = (size_t) (static_cast<const uint8_t*> (payload) - first);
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
    if (index < 0)
        return;
    uint32_t& header = HeaderWord (index);
    if ((header & freeBit) != 0)
        return;
    const uint32_t next = firstFree < 0 ? endOfList : (uint32_t) firstFree;
    header = (header & ~nextMask) | next | freeBit;
    firstFree = index;
    ++freeCount;
}

} // namespace NORVELL_VEXEL

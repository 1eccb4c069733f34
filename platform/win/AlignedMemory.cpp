#include "AlignedMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#ifndef MADV_POPULATE_WRITE
 #define MADV_POPULATE_WRITE 23
#endif

namespace platform
{
namespace
{
/** Blocks from this size on are mapped from the system directly. */
constexpr size_t mappedFrom = 64 * 1024;

/** Kept in the 16 bytes before every block: where its memory starts and, for a
    mapped block, the length of the mapping (0 for a block from the heap). */
struct BlockHeader
{
    void* base;
    size_t mappedBytes;
};
constexpr size_t headerBytes = 16;
static_assert (sizeof (BlockHeader) <= headerBytes);

BlockHeader& HeaderOf (void* block) noexcept
{
    return *reinterpret_cast<BlockHeader*> (static_cast<uint8_t*> (block) - headerBytes);
}

bool IsUsableAlignment (size_t alignment) noexcept
{
    return alignment >= sizeof (void*) && (alignment & (alignment - 1)) == 0;
}

/** Zeroed pages from the system, the block one page in (the page before holds the header). */
void* MapBlock (size_t size) noexcept
{
    const size_t pages = (size + AlignedMemory::pageSize - 1) / AlignedMemory::pageSize;
    if (pages > ((size_t) -1) / AlignedMemory::pageSize - 1)
        return nullptr;
    const size_t bytes = (pages + 1) * AlignedMemory::pageSize;
    void* mapping = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    void* block = static_cast<uint8_t*> (mapping) + AlignedMemory::pageSize;
    HeaderOf (block) = { mapping, bytes };
    return block;
}

/** A heap block with room for the header in front, zeroed (heap memory may be reused). */
void* HeapBlock (size_t size, size_t alignment) noexcept
{
    const size_t front = alignment > headerBytes ? alignment : headerBytes;
    const size_t rounded = (size + front + alignment - 1) / alignment * alignment;
    if (rounded < size)
        return nullptr;
    void* base = std::aligned_alloc (alignment, rounded);
    if (base == nullptr)
        return nullptr;
    std::memset (base, 0, rounded);
    void* block = static_cast<uint8_t*> (base) + front;
    HeaderOf (block) = { base, 0 };
    return block;
}

void* Obtain (size_t size, size_t alignment) noexcept
{
    if (! IsUsableAlignment (alignment) || size > ((size_t) -1) / 2)
        return nullptr;
    if (size >= mappedFrom && alignment <= AlignedMemory::pageSize)
        return MapBlock (size);
    return HeapBlock (size == 0 ? 1 : size, alignment);
}
} // namespace

void* AlignedMemory::Allocate (size_t size, size_t alignment)
{
    void* block = Obtain (size, alignment);
    if (block != nullptr && HeaderOf (block).mappedBytes != 0)
        Prefault (block, size);
    return block;
}

void* AlignedMemory::Reserve (size_t size, size_t alignment)
{
    void* block = Obtain (size, alignment);
    // A pool used in small parts must not be made resident 2 MB at a time.
    if (block != nullptr && HeaderOf (block).mappedBytes != 0)
        madvise (HeaderOf (block).base, HeaderOf (block).mappedBytes, MADV_NOHUGEPAGE);
    return block;
}

void AlignedMemory::Prefault (void* start, size_t bytes) noexcept
{
    if (start == nullptr || bytes == 0)
        return;
    const auto first = reinterpret_cast<uintptr_t> (start) & ~(uintptr_t) (pageSize - 1);
    const auto end = reinterpret_cast<uintptr_t> (start) + bytes;
    // The kernel makes the pages writable as a write fault would, leaving their bytes as they are.
    if (madvise (reinterpret_cast<void*> (first), end - first, MADV_POPULATE_WRITE) == 0)
        return;
    // Older kernels: an atomic add of zero is a write that changes nothing, even under another thread's writes.
    for (uintptr_t page = first; page < end; page += pageSize)
    {
        auto* byte = reinterpret_cast<uint8_t*> (page < reinterpret_cast<uintptr_t> (start) ? reinterpret_cast<uintptr_t> (start) : page);
        __atomic_fetch_add (byte, (uint8_t) 0, __ATOMIC_RELAXED);
    }
}

void AlignedMemory::Free (void* block)
{
    if (block == nullptr)
        return;
    const BlockHeader header = HeaderOf (block);
    if (header.mappedBytes != 0)
        munmap (header.base, header.mappedBytes);
    else
        std::free (header.base);
}

} // namespace platform

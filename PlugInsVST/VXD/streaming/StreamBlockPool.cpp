#include "StreamBlockPool.h"

#include <new>

namespace StreamingService
{
namespace
{
constexpr size_t pageSize = 4096;
}

StreamBlockPool::StreamBlockPool (int count, int frames)
    : blockCount (count > 0 ? count : 1),
      framesPerBlock (frames > 0 ? frames : 1),
      memory (platform::MakeReservedArray<float> ((size_t) blockCount * (size_t) framesPerBlock, pageSize)),
      nextFree ((size_t) blockCount),
      taken ((size_t) blockCount, 0)
{
    if (memory == nullptr)
        throw std::bad_alloc();

    for (int i = 0; i < blockCount; ++i)
        nextFree[(size_t) i] = i + 1 < blockCount ? i + 1 : none;
    head = 0;
    freeCount.store (blockCount, std::memory_order_relaxed);
}

int StreamBlockPool::Take() noexcept
{
    if (head == none)
        return none;
    const int block = head;
    head = nextFree[(size_t) block];
    nextFree[(size_t) block] = none;
    taken[(size_t) block] = 1;
    freeCount.fetch_sub (1, std::memory_order_relaxed);
    if (block >= residentBlocks)
    {
        // Its first hand-out: the audio threads must find its pages there when they read it.
        platform::AlignedMemory::Prefault (GetData (block), (size_t) framesPerBlock * sizeof (float));
        residentBlocks = block + 1;
    }
    return block;
}

void StreamBlockPool::Give (int block) noexcept
{
    // A block given twice would link the free list into a loop.
    if (! IsValid (block) || taken[(size_t) block] == 0)
        return;
    taken[(size_t) block] = 0;
    nextFree[(size_t) block] = head;
    head = block;
    freeCount.fetch_add (1, std::memory_order_relaxed);
}

} // namespace StreamingService

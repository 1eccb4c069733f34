/*
 * Hands out fixed-size audio blocks by index from a free list linked through nextFree. A returned
 * block goes to the front and is reused first, so fresh memory is touched only when no returned
 * block is left. Chunks are made on demand and stay until the pool is destroyed.
 */
#include "StreamBlockPool.h"

#include <algorithm>
#include <new>

namespace StreamingService
{
namespace
{
constexpr size_t pageSize = 4096;
}

// The chunk count is rounded up: 100 blocks need (100 + 63) / 64 = 2 chunks.
StreamBlockPool::StreamBlockPool (int count, int frames)
    : blockCount (count > 0 ? count : 1),
      framesPerBlock (frames > 0 ? frames : 1),
      chunks ((size_t) ((blockCount + blocksPerChunk - 1) / blocksPerChunk)),
      nextFree ((size_t) blockCount),
      taken ((size_t) blockCount, 0)
{
    owned.reserve (chunks.size());
    for (auto& chunk : chunks)
        chunk.store (nullptr, std::memory_order_relaxed);

    for (int i = 0; i < blockCount; ++i)
        nextFree[(size_t) i] = i + 1 < blockCount ? i + 1 : none;
    head = 0;
    freeCount.store (blockCount, std::memory_order_relaxed);
}

// The last chunk holds only the blocks that are left: with 100 blocks, block 70 lies in chunk 1,
// which starts at block 64 and gets 36.
bool StreamBlockPool::MakeChunkFor (int block) noexcept
{
    auto& chunk = chunks[(size_t) (block / blocksPerChunk)];
    if (chunk.load (std::memory_order_relaxed) != nullptr)
        return true;
    const int first = block / blocksPerChunk * blocksPerChunk;
    const int blocks = std::min (blocksPerChunk, blockCount - first);
    platform::AlignedArray<float> memory = platform::MakeReservedArray<float> ((size_t) blocks * (size_t) framesPerBlock, pageSize);
    if (memory == nullptr)
        return false;
    chunk.store (memory.get(), std::memory_order_release);
    owned.push_back (std::move (memory)); // within the reserve made at construction: no allocation here
    return true;
}

int StreamBlockPool::Take() noexcept
{
    if (head == none)
        return none;
    const int block = head;
    // A failure leaves the head as it was, so the next call tries the same block again.
    if (block >= residentBlocks && ! MakeChunkFor (block))
        return none;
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

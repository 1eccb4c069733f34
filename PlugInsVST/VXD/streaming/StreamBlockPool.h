#pragma once

#include "platform/win/AlignedMemory.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace StreamingService
{
/** The stream server's audio blocks: one page-aligned, zeroed allocation
    reserved at construction, handed out and taken back through a free list of
    indices. A block's pages are made resident when it is first handed out, so
    the pool costs memory only for the blocks that have streamed. Taking and
    giving belong to the worker thread; block data is read by the audio threads. */
class StreamBlockPool
{
public:
    static constexpr int none = -1;

    /** Throws std::bad_alloc when the memory cannot be had. */
    StreamBlockPool (int blockCount, int framesPerBlock);

    StreamBlockPool (const StreamBlockPool&) = delete;
    StreamBlockPool& operator= (const StreamBlockPool&) = delete;

    /** A free block's index, or `none` when the pool is exhausted. */
    int Take() noexcept;

    /** Returns a taken block; an index that is not taken is ignored. */
    void Give (int block) noexcept;

    float* GetData (int block) noexcept { return memory.get() + (size_t) block * (size_t) framesPerBlock; }
    const float* GetData (int block) const noexcept { return memory.get() + (size_t) block * (size_t) framesPerBlock; }

    bool IsValid (int block) const noexcept { return block >= 0 && block < blockCount; }
    int GetBlockCount() const noexcept { return blockCount; }
    int GetFramesPerBlock() const noexcept { return framesPerBlock; }
    int GetFreeCount() const noexcept { return freeCount.load (std::memory_order_relaxed); }

private:
    const int blockCount;
    const int framesPerBlock;
    platform::AlignedArray<float> memory;
    std::vector<int32_t> nextFree;
    std::vector<uint8_t> taken;
    int32_t head = none;
    /** Blocks 0 to this one less are resident; fresh blocks leave the free list in index order. */
    int residentBlocks = 0;
    std::atomic<int> freeCount { 0 };
};

} // namespace StreamingService

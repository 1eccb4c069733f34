#pragma once

#include "platform/win/AlignedMemory.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace StreamingService
{
/** The stream server's audio blocks, handed out and taken back through a free
    list of indices. The blocks lie in page-aligned, zeroed chunks of
    `blocksPerChunk`, each reserved when its first block is first handed out,
    and a block's pages are made resident then too: the pool costs address
    space and memory only for the blocks that have streamed, and a system
    that refuses more memory leaves the pool exhausted, not the process
    broken. Taking and giving belong to the worker thread; block data is read
    by the audio threads (a chunk's place is published before any of its
    blocks is handed out). */
class StreamBlockPool
{
public:
    static constexpr int none = -1;
    static constexpr int blocksPerChunk = 64;

    /** Throws std::bad_alloc when its bookkeeping cannot be had. */
    StreamBlockPool (int blockCount, int framesPerBlock);

    StreamBlockPool (const StreamBlockPool&) = delete;
    StreamBlockPool& operator= (const StreamBlockPool&) = delete;

    /** A free block's index, or `none` when the pool is exhausted (or the
        system has no memory for the chunk its next fresh block lies in). */
    int Take() noexcept;

    /** Returns a taken block; an index that is not taken is ignored. */
    void Give (int block) noexcept;

    /** A taken block's frames; null for a block whose chunk was never made. */
    float* GetData (int block) noexcept { return Locate (block); }
    const float* GetData (int block) const noexcept { return Locate (block); }

    bool IsValid (int block) const noexcept { return block >= 0 && block < blockCount; }
    int GetBlockCount() const noexcept { return blockCount; }
    int GetFramesPerBlock() const noexcept { return framesPerBlock; }
    int GetFreeCount() const noexcept { return freeCount.load (std::memory_order_relaxed); }

private:
    float* Locate (int block) const noexcept
    {
        float* chunk = chunks[(size_t) (block / blocksPerChunk)].load (std::memory_order_acquire);
        return chunk != nullptr ? chunk + (size_t) (block % blocksPerChunk) * (size_t) framesPerBlock : nullptr;
    }
    /** Makes the chunk of `block` when it does not exist yet; false when the system refuses. */
    bool MakeChunkFor (int block) noexcept;

    const int blockCount;
    const int framesPerBlock;
    std::vector<std::atomic<float*>> chunks;            // read by the audio threads
    std::vector<platform::AlignedArray<float>> owned;   // the worker's; never grows past its first reserve
    std::vector<int32_t> nextFree;
    std::vector<uint8_t> taken;
    int32_t head = none;
    /** Blocks 0 to this one less are resident; fresh blocks leave the free list in index order. */
    int residentBlocks = 0;
    std::atomic<int> freeCount { 0 };
};

} // namespace StreamingService

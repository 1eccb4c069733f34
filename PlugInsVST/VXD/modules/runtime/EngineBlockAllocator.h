#pragma once

#include "platform/win/AlignedMemory.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Scratch memory for the effect kinds that need a private buffer: 2000 blocks
    of 4 KB handed out as runs, first fit. A run never includes the last block. */
class EngineBlockAllocator
{
public:
    static constexpr int blockCount = 2000;
    static constexpr int blockWords = 1024;
    static constexpr int blockBytes = blockWords * 4;
    static constexpr int maxRunBlocks = blockCount - 1;

    /** Allocates the region (throws std::bad_alloc when it cannot be had) and marks every block free. */
    EngineBlockAllocator();
    EngineBlockAllocator (const EngineBlockAllocator&) = delete;
    EngineBlockAllocator& operator= (const EngineBlockAllocator&) = delete;

    /** Marks blocks 0 to 1998 free. */
    void Init() noexcept;

    /** Zeroed memory of ceil(words / 1024) blocks, at least one; null when that
        is more than 1999 blocks or no run fits. */
    void* Allocate (int64_t words) noexcept;

    /** Frees the run that starts at `memory` when it was allocated with the same
        number of blocks; anything else (a double free, a foreign pointer, another
        size) is ignored. */
    void Free (void* memory, int64_t words) noexcept;

    int GetFreeBlockCount() const noexcept;

private:
    static int64_t BlocksFor (int64_t words) noexcept;

    platform::AlignedArray<uint32_t> region;
    int32_t runTable[blockCount + 1] {};
    /** Length of the run that starts at a block (0 where none starts). */
    uint16_t runLength[blockCount] {};
};

} // namespace NORVELL_VEXEL

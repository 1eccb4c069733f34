#pragma once

#include "BlockSizePlan.h"

#include <cstdint>
#include <vector>

namespace vexel_host
{
/** Where the blocks of a run fall on the timeline, found by walking the
    block-size plan once. No size is kept per block, so a run of any length
    takes the same memory; only the blocks asked about are remembered. */
class BlockTimeline
{
public:
    /** Walks `plan` from its start: `blocks` blocks or, when `blocks` is
        negative, as many as cover `frames` frames. The start and size of each
        block listed in `marked` (inside the run) are kept. */
    void Measure (BlockSizePlan plan, int64_t blocks, int64_t frames, std::vector<int64_t> marked);

    int64_t GetBlockCount() const noexcept { return blockCount; }
    int64_t GetFrameCount() const noexcept { return frameCount; }
    /** The size of block 0 (of the plan's first block when the run has none). */
    int GetFirstSize() const noexcept { return firstSize; }

    /** Start and size of a marked block of the run; false for any other block. */
    bool Find (int64_t block, int64_t& start, int& size) const noexcept;

private:
    struct Mark
    {
        int64_t block = 0;
        int64_t start = 0;
        int size = 0;
    };

    std::vector<Mark> marks; // by block
    int64_t blockCount = 0;
    int64_t frameCount = 0;
    int firstSize = 0;
};

} // namespace vexel_host

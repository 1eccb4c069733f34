/*
 * Walks its own copy of the block-size plan once, counting blocks and frames and noting where the
 * marked blocks fall. Find then searches those notes by halves, which relies on the walk adding
 * them in block order.
 */
#include "BlockTimeline.h"

#include <algorithm>

namespace vexel_host
{
void BlockTimeline::Measure (BlockSizePlan plan, int64_t blocks, int64_t frames, std::vector<int64_t> marked)
{
    std::sort (marked.begin(), marked.end());
    marked.erase (std::unique (marked.begin(), marked.end()), marked.end());
    marks.clear();
    blockCount = 0;
    frameCount = 0;

    auto next = marked.begin();
    const bool byFrames = blocks < 0;
    // Blocks stay whole, so a run given in frames may overshoot: 1000 frames in blocks of 512 make
    // 2 blocks and 1024 frames.
    while (byFrames ? frameCount < frames : blockCount < blocks)
    {
        const int size = plan.Next();
        if (blockCount == 0)
            firstSize = size;
        // Passes the mark matched last and any negative ones.
        while (next != marked.end() && *next < blockCount)
            ++next;
        if (next != marked.end() && *next == blockCount)
            marks.push_back ({ blockCount, frameCount, size });
        frameCount += size;
        ++blockCount;
    }
    if (blockCount == 0)
        firstSize = plan.Next();
}

bool BlockTimeline::Find (int64_t block, int64_t& start, int& size) const noexcept
{
    const auto found = std::lower_bound (marks.begin(), marks.end(), block, [] (const Mark& m, int64_t b) { return m.block < b; });
    if (found == marks.end() || found->block != block)
        return false;
    start = found->start;
    size = found->size;
    return true;
}

} // namespace vexel_host

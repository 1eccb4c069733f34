/*
 * Walks the variable-length records of a select buffer and sorts the covers found by depth.
 */
#include "CoverFlowHits.h"

#include <algorithm>
#include <limits>

namespace NORVELL_VEXEL
{
void CoverFlowHits::Collect (const uint32_t* buffer, int words, int hitCount)
{
    hits.clear();
    if (buffer == nullptr || words <= 0)
        return;
    const int records = hitCount < 0 ? std::numeric_limits<int>::max() : hitCount;
    int at = 0;
    for (int r = 0; r < records && at + 3 <= words; ++r)
    {
        const uint32_t names = buffer[at];
        // Summed in 64 bits so that a huge name count cannot wrap past the check.
        if (names == 0 || (uint64_t) at + 3u + names > (uint64_t) words)
            break;
        // Depths are stored scaled to the full unsigned range.
        const float depth = (float) buffer[at + 1] / (float) std::numeric_limits<uint32_t>::max();
        hits.push_back ({ (int) buffer[at + 3 + names - 1], depth });
        at += 3 + (int) names;
    }
    // Of equal depths, the later record ends up last and counts as nearest.
    std::stable_sort (hits.begin(), hits.end(), [] (const Hit& a, const Hit& b) { return a.depth > b.depth; });
}

} // namespace NORVELL_VEXEL

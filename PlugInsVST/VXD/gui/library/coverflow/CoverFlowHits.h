#pragma once

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The covers under the mouse from a selection-mode pass, farthest first:
    the last hit is the nearest cover. */
class CoverFlowHits
{
public:
    struct Hit
    {
        int index = -1;
        float depth = 0.0f;
    };

    /** Reads `hitCount` records of a select buffer of `words` words (each
        record: name count, minimum and maximum depth, the names); records
        that would run past the buffer are dropped. A negative count (the
        buffer overflowed) keeps what fits. */
    void Collect (const uint32_t* buffer, int words, int hitCount);
    void Clear() noexcept { hits.clear(); }

    bool IsEmpty() const noexcept { return hits.empty(); }
    /** The nearest cover's index; -1 without hits. */
    int Nearest() const noexcept { return hits.empty() ? -1 : hits.back().index; }
    const std::vector<Hit>& Get() const noexcept { return hits; }

private:
    std::vector<Hit> hits;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** The block sizes of a run: one fixed size, a list used in turn, or random
    sizes between two bounds from a seeded generator, so a run repeats. */
class BlockSizePlan
{
public:
    /** "N", "N,M,..." or "random:MIN:MAX". False with a message for anything else. */
    bool Parse (const std::string& text, std::string& error);
    void SetSeed (uint32_t seed) noexcept { state = seed != 0 ? seed : 1; }

    /** The size of the next block. A copy made before the first call walks
        the same sizes again. */
    int Next() noexcept;
    int GetLargest() const noexcept;
    int GetSmallest() const noexcept;

private:
    enum class Mode { fixed, list, random };
    int NextRandom (int low, int high) noexcept;

    Mode mode = Mode::fixed;
    std::vector<int> sizes { 512 };
    uint32_t state = 1;
    int64_t position = 0;
};

} // namespace vexel_host

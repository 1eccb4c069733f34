#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The copy, move and swap of sequencer items in the pattern store's image:
    two patterns of the current bank, two banks, two tracks or two sequencer
    parts (16 steps of every track) of the current pattern.

    The new contents are made whole first, from the store as it is, and each
    pattern they touch is then written in one copy: the sequencer, which
    reads the store while it plays, never meets a pattern that is half old
    and half new, nor an item that is neither its old nor its new self. */
class PatternItemTransfer
{
public:
    enum Operation
    {
        move = 1,
        copy = 2,
        swap = 3
    };

    enum ItemKind
    {
        patterns = 0,
        banks = 1,
        instruments = 2,
        sequencerParts = 3,
        insertEffects = 4,
        sequencerTracks = 5,
        patternsOfView = 6
    };

    static constexpr int partSteps = 16;
    static constexpr int partCount = 4;

    struct Region
    {
        size_t offset = 0;
        size_t size = 0;
        bool operator== (const Region&) const = default;
    };

    /** The regions an item fills in the image; empty for an item out of range
        or a kind that does not live in the pattern store. */
    static std::vector<Region> RegionsOf (int kind, int item, int currentBank, int currentPattern);
    /** Whether the items are in range and the edit changes anything (never
        for an item onto itself, nor for the insert effects). */
    static bool ChangesAnything (int kind, int first, int second) noexcept;
    static bool IsStoreKind (int kind) noexcept;
    static int ItemCount (int kind) noexcept;

    /** The spans written and their bytes before and after the edit. */
    struct Plan
    {
        std::vector<Region> spans;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;

        bool IsEmpty() const noexcept { return spans.empty(); }
    };

    /** The plan of an edit of the image as it is; empty for an unknown
        operation, a kind outside the store or items out of range. */
    static Plan Prepare (int operation, int kind, int first, int second, int currentBank, int currentPattern, const uint8_t* image);
    /** Each span of `contents` (the plan's before or after, in span order) into the image, one copy per span. */
    static void Write (uint8_t* image, const std::vector<Region>& spans, const std::vector<uint8_t>& contents) noexcept;

    PatternItemTransfer() = delete;
};

} // namespace NORVELL_VEXEL

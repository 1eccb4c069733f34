#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The song chain at the end of the pattern image: 64 pattern ids (bank x 16 + pattern)
    or 0xFF for an empty entry, then the chain length. */
struct SongChain
{
    static constexpr int entryCount = 64;
    static constexpr uint8_t emptyEntry = 0xFF;
    static constexpr uint8_t maxLength = entryCount;

    uint8_t entries[entryCount];
    uint8_t length;

    /** Entry i = pattern i, length 64. */
    void Reset() noexcept;

    /** Entries naming no pattern of the store become empty, a length above 64 becomes 0,
        so a chain read from outside can never index past the 64 patterns. */
    void MakeValid() noexcept;
};

static_assert (sizeof (SongChain) == 65, "a song chain is 65 bytes");
static_assert (alignof (SongChain) == 1);
static_assert (offsetof (SongChain, length) == 64);
} // namespace NORVELL_VEXEL

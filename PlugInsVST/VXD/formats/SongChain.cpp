/*
 * Sets the song chain to its default order and pulls out-of-range entries and lengths back to
 * valid values.
 */
#include "SongChain.h"

namespace NORVELL_VEXEL
{
void SongChain::Reset() noexcept
{
    for (int i = 0; i < entryCount; ++i)
        entries[i] = (uint8_t) i;
    length = maxLength;
}

void SongChain::MakeValid() noexcept
{
    for (auto& entry : entries)
        if (entry >= entryCount)
            entry = emptyEntry;
    if (length > maxLength)
        length = 0;
}
} // namespace NORVELL_VEXEL

/*
 * Copies raw 32-bit patterns into a record's words, without converting them.
 */
#include "EngineRecordWords.h"

#include "VXD/modules/runtime/ModuleInstance.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
void EngineRecordWords::Write (ModuleInstance* record, std::span<const Word> words) noexcept
{
    if (record == nullptr)
        return;
    for (size_t i = 0; i < std::min (words.size(), (size_t) maxWords); ++i)
    {
        if (words[i].index == 0)
            break;
        // A null target skips this word alone; later words are still written.
        if (uint32_t* target = record->GetRecordWord (words[i].index))
            std::memcpy (target, &words[i].bits, sizeof (uint32_t));
    }
}

} // namespace NORVELL_VEXEL

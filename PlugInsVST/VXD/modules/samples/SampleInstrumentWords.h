#pragma once

#include "SampleInstrumentLayout.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** The SampleInstrument's (kind 103) payload: 16 bytes copied into state words 6 to 9. */
namespace SampleInstrumentWords
{
    constexpr int payloadBytes = 16;
    constexpr int firstGroupSlotByte = 0;   ///< eight two-byte group numbers, negative = empty
    constexpr int groupSlotCount = SampleInstrumentLayout::instrumentGroupSlots;

    constexpr int wordCount = 6 + payloadBytes / 4;

    /** The group number (0..7) in slot `slot`, or -1 for an empty slot, a slot
        outside 0..7, or a number that names no SampleZoneGroup instance. */
    inline int GetGroupSlot (const ModuleStateWords& state, int slot) noexcept
    {
        if (slot < 0 || slot >= groupSlotCount)
            return -1;
        const uint8_t* bytes = state.GetBlockBytes ((size_t) (firstGroupSlotByte + 2 * slot), 2);
        if (bytes == nullptr)
            return -1;
        int16_t value;
        std::memcpy (&value, bytes, 2);
        return value >= 0 && value < SampleInstrumentLayout::groupCount ? value : -1;
    }
} // namespace SampleInstrumentWords

} // namespace NORVELL_VEXEL

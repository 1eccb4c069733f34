#pragma once

#include "SampleInstrumentLayout.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** The SampleZoneGroup's (kind 102) payload: 168 bytes copied into state words
    6 to 47. Byte offsets within the payload. */
namespace SampleZoneGroupWords
{
    constexpr int payloadBytes = 168;
    constexpr int matrixXByte = 0;          ///< float 0..1
    constexpr int matrixYByte = 4;          ///< float 0..1
    constexpr int firstIntegerByte = 8;     ///< eight 4-byte integers
    constexpr int integerCount = 8;
    constexpr int firstZoneSlotByte = 40;   ///< 64 two-byte zone numbers, negative = empty
    constexpr int zoneSlotCount = SampleInstrumentLayout::groupZoneSlots;

    constexpr int wordCount = 6 + payloadBytes / 4;

    /** The zone number (0..63) in slot `slot`, or -1 for an empty slot, a slot
        outside 0..63, or a number that names no SampleZone instance. */
    inline int GetZoneSlot (const ModuleStateWords& state, int slot) noexcept
    {
        if (slot < 0 || slot >= zoneSlotCount)
            return -1;
        const uint8_t* bytes = state.GetBlockBytes ((size_t) (firstZoneSlotByte + 2 * slot), 2);
        if (bytes == nullptr)
            return -1;
        int16_t value;
        std::memcpy (&value, bytes, 2);
        return value >= 0 && value < SampleInstrumentLayout::zoneCount ? value : -1;
    }
} // namespace SampleZoneGroupWords

} // namespace NORVELL_VEXEL

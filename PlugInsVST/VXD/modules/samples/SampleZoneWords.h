#pragma once

#include "SampleInstrumentLayout.h"

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** The SampleZone's (kind 101) payload: 116 bytes copied into state words 6 to
    34, then the last-choice word. Byte offsets within the payload. */
namespace SampleZoneWords
{
    constexpr int payloadBytes = 116;
    constexpr int lowNoteByte = 0;
    constexpr int highNoteByte = 1;
    constexpr int lowVelocityByte = 2;
    constexpr int highVelocityByte = 3;
    /** 0 random, 1 cycling, 2 all at once, 3 and 4 velocity steps, 5 matrix; above 5 silent. */
    constexpr int selectionModeByte = 4;
    constexpr int matrixSizeXByte = 5;
    constexpr int matrixSizeYByte = 6;
    constexpr int matrixSizeZByte = 7;
    constexpr int firstThresholdByte = 8;  ///< 35 signed bytes
    constexpr int thresholdCount = 35;
    constexpr int firstSampleSlotByte = 44; ///< 36 two-byte sample numbers, negative = empty
    constexpr int sampleSlotCount = SampleInstrumentLayout::zoneSampleSlots;

    /** The position of the sample last chosen (-1 after every load). */
    constexpr int lastChoice = 6 + payloadBytes / 4;
    constexpr int wordCount = lastChoice + 1;

    /** The sample number (0..1023) in slot `slot`, or -1 for an empty slot, a
        slot outside 0..35, or a number that names no Sample instance. */
    inline int GetSampleSlot (const ModuleStateWords& state, int slot) noexcept
    {
        if (slot < 0 || slot >= sampleSlotCount)
            return -1;
        const uint8_t* bytes = state.GetBlockBytes ((size_t) (firstSampleSlotByte + 2 * slot), 2);
        if (bytes == nullptr)
            return -1;
        int16_t value;
        std::memcpy (&value, bytes, 2);
        return value >= 0 && value < SampleInstrumentLayout::sampleCount ? value : -1;
    }
} // namespace SampleZoneWords

} // namespace NORVELL_VEXEL

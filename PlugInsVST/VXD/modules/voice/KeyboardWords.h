#pragma once

#include "VXD/modules/runtime/BitField.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The Keyboard's (kind 2) DSP value block, in engine record words. */
namespace KeyboardWords
{
    constexpr int slideTime = 6;          ///< ms, float
    constexpr int glideCoefficient = 7;   ///< float
    constexpr int trigState = 8;          ///< the normalised "trig state" column, float

    /** Four key ranges of three words: the packed note word, the high slope and
        the low slope (floats 0..1; the process turns them into -1..1). */
    constexpr int rangeCount = 4;
    constexpr int firstRangeWord = 9;
    constexpr int rangeWords = 3;
    constexpr int RangeNotes (int range) noexcept { return firstRangeWord + rangeWords * range; }
    constexpr int RangeSlope (int range) noexcept { return firstRangeWord + rangeWords * range + 1; }
    constexpr int RangeLowSlope (int range) noexcept { return firstRangeWord + rangeWords * range + 2; }

    /** Fields of the packed note word. */
    constexpr uint16_t minNoteField = MakeFieldDescriptor (8, 0);
    constexpr uint16_t maxNoteField = MakeFieldDescriptor (8, 8);
    constexpr uint16_t pivotField = MakeFieldDescriptor (8, 16);
    constexpr uint16_t enableBendField = MakeFieldDescriptor (1, 24);
    /** 0 one slope, 1 two slopes. */
    constexpr uint16_t modeField = MakeFieldDescriptor (1, 25);

    constexpr int wordCount = firstRangeWord + rangeWords * rangeCount;
} // namespace KeyboardWords

} // namespace NORVELL_VEXEL

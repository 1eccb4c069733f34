#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One repeat event of the beat repeater: an entry of an effect group, and a
    slot of a repeat pattern (32 bytes, as stored). Positions and lengths are
    in 64ths of the bar. */
struct RepeatEvent
{
    static constexpr int32_t emptyGrid = -1;
    static constexpr int32_t blendOff = -1;

    int32_t grid = emptyGrid;  // where it was recorded; -1 = empty slot
    int32_t offset = 0;        // where in the captured bar it reads
    int32_t length = 0;
    uint8_t reverse = 0;
    uint8_t stretch = 0;
    uint8_t slowDown = 0;
    uint8_t reserved0 = 0;
    int32_t blend = blendOff;  // -1 off, 0 or 1
    float marker = -1.0f;
    uint8_t soft = 0;
    uint8_t reserved1[3] {};
    int32_t bits = 0;          // quantisation levels, 0 = none

    bool IsEmpty() const noexcept { return grid == emptyGrid; }
};

static_assert (sizeof (RepeatEvent) == 32, "a repeat event is 32 bytes");

} // namespace NORVELL_VEXEL

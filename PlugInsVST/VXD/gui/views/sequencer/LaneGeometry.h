#pragma once

#include "LaneTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** Where the lane editor's values lie: the slot and value under a point
    (the pitch layout spans 96 pixels from y 7), and the bar or mark each
    shown value is drawn as. The shown page has 16 steps of 1 or 4 slots. */
class LaneGeometry
{
public:
    static constexpr int stepWidth = 40;
    static constexpr int stepBarWidth = 35;
    static constexpr int subStepPitch = 9;
    static constexpr int subStepBarWidth = 8;
    static constexpr int pitchTop = 7;
    static constexpr int pitchSpan = 96;
    static constexpr int pitchMarkHeight = 3;
    static constexpr int maxSlots = 64;

    struct SlotValue
    {
        int slot = 0;
        float value = 0.0f;
    };

    static SlotValue MouseToValue (int x, int y, int width, int height, int slotsPerStep, bool pitchLayout) noexcept;

    /** The rectangle of slot `slot` showing `value` in a display kind (an empty
        one when nothing is drawn: unset, out of range, or of no height). */
    static juce::Rectangle<int> BarOf (int slot, float value, LaneTable::DisplayKind kind, int height, int slotsPerStep) noexcept;

    /** Values outside 0 to 1 show as unset. */
    static bool IsShown (float value) noexcept { return value >= 0.0f && value <= 1.0f; }

    LaneGeometry() = delete;
};

} // namespace NORVELL_VEXEL

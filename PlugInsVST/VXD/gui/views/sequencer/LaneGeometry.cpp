/*
 * Converts between lane values and pixels in both directions: a mouse point to a slot and value,
 * and a slot's value to the rectangle drawn for it. Values run from 0 at the bottom to 1 at the
 * top, while y grows downwards, so both directions flip the axis.
 */
#include "LaneGeometry.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
LaneGeometry::SlotValue LaneGeometry::MouseToValue (int x, int y, int width, int height, int slots, bool pitch) noexcept
{
    SlotValue result;
    const int slotCount = 16 * slots;
    const int xs = std::min (x, width - 1);
    // Taking 1 off keeps the right edge below 1.0. At width 640 with 16 slots, x 100 gives 99 /
    // 639 x 16 = 2.48, slot 2, and x 639 gives 15.97, slot 15.
    const float across = width > 1 ? (float) (xs < 0 ? -1 : xs - 1) / (float) (width - 1) : 0.0f;
    result.slot = std::clamp ((int) (across * (float) slotCount), 0, slotCount - 1);
    const int ys = std::clamp (y, 0, std::max (0, height));
    // In the pitch layout y 7 is 1.0, y 55 is 0.5 and y 103 is 0; points beyond either end are
    // clamped below.
    const float value = pitch ? (float) (pitchSpan - (ys - pitchTop)) / (float) pitchSpan
                              : (height > 0 ? (float) (height - ys) / (float) height : 0.0f);
    result.value = std::clamp (value, 0.0f, 1.0f);
    return result;
}

juce::Rectangle<int> LaneGeometry::BarOf (int slot, float v, LaneTable::DisplayKind kind, int h, int slots) noexcept
{
    if (! IsShown (v) || slots <= 0)
        return {};
    // With 4 slots per step, slot 13 is step 3, sub-step 1, so its bar starts at x 3 x 40 + 9 =
    // 129.
    const int step = slot / slots;
    const int sub = slot % slots;
    const int fromTop = (int) ((1.0f - v) * (float) h);
    switch (kind)
    {
        case LaneTable::centredDisplay:
        {
            const int x = stepWidth * step;
            // Bars grow from the middle line: at height 100, 0.75 covers y 25 to 50 and 0.25
            // covers y 50 to 75, while 0.5 has no height.
            if (v >= 0.5f)
                return { x, fromTop, stepBarWidth, h / 2 - fromTop };
            return { x, h / 2, stepBarWidth, (int) ((0.5f - v) * (float) h) };
        }
        case LaneTable::stepBarsDisplay:
        {
            const int top = std::max (0, fromTop);
            return { stepWidth * step, top, stepBarWidth, h - top };
        }
        case LaneTable::pitchDisplay:
            return { stepWidth * step + subStepPitch * sub, pitchTop + (int) ((float) pitchSpan * (1.0f - v)), subStepBarWidth,
                     pitchMarkHeight };
        case LaneTable::bipolarDisplay:
        {
            // The upper bar starts one pixel lower than in the centred kind: 0.75 at height 100
            // gives y 26 and height 24.
            const int x = stepWidth * step + subStepPitch * sub;
            if (v >= 0.5f)
                return { x, fromTop + 1, subStepBarWidth, h / 2 - (fromTop + 1) };
            return { x, h / 2, subStepBarWidth, (int) ((0.5f - v) * (float) h) };
        }
        case LaneTable::subStepBarsDisplay:
        default:
        {
            int top = std::max (0, fromTop);
            if (top == h)
                top = h - 1; // the lowest value still shows a line
            return { stepWidth * step + subStepPitch * sub, top, subStepBarWidth, h - top };
        }
    }
}

} // namespace NORVELL_VEXEL

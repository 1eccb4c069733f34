/*
 * Turns a lane tool's gesture into a list of slot writes and leaves applying them to the caller.
 * OperationOf picks the operation, Order sorts press and mouse into a rising range, and SetRange
 * or DrawLine lists the writes. Both return nothing for a falling range, so the ends need ordering
 * first.
 */
#include "LaneToolPlan.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
int LaneToolPlan::OperationOf (int tool, const juce::ModifierKeys& mods) noexcept
{
    if (tool != smart)
        return std::clamp (tool, (int) pen, (int) offset);
    // The right button wins over Shift, and Shift over Alt.
    if (mods.isRightButtonDown())
        return eraser;
    if (mods.isShiftDown())
        return line;
    if (mods.isAltDown())
        return offset;
    return pen;
}

LaneToolPlan::Range LaneToolPlan::Order (int pressSlot, float pressValue, int slot, float value) noexcept
{
    // On the press slot itself the mouse's current value replaces the press value.
    if (pressSlot == slot)
        return { slot, slot, value, value };
    if (pressSlot < slot)
        return { pressSlot, slot, pressValue, value };
    return { slot, pressSlot, value, pressValue };
}

std::vector<LaneToolPlan::Write> LaneToolPlan::SetRange (int from, int to, float value, int slots, bool perSubStep)
{
    std::vector<Write> writes;
    if (slots <= 0 || to < from)
        return writes;
    // Integer division widens the range to whole steps: with 4 slots, 5 to 9 becomes 4 to 11.
    const int first = perSubStep ? from : from / slots * slots;
    const int last = perSubStep ? to : (to / slots + 1) * slots - 1;
    for (int s = first; s <= last; ++s)
        writes.push_back ({ s, value });
    return writes;
}

std::vector<LaneToolPlan::Write> LaneToolPlan::DrawLine (int from, int to, float va, float vb, int slots, bool perSubStep)
{
    // A single slot would make the ramp below divide by zero.
    if (from == to)
        return SetRange (from, to, vb, slots, perSubStep);
    std::vector<Write> writes;
    if (slots <= 0 || to < from)
        return writes;
    if (perSubStep)
    {
        for (int i = 0; i <= to - from; ++i)
            writes.push_back ({ from + i, va + (float) i * (vb - va) / (float) (to - from) });
        return writes;
    }
    const int start = from / slots * slots;
    const int end = (to / slots + 1) * slots;
    const int n = (end - start) / slots;
    // With 4 slots, a line over slots 5 to 9 from 0 to 1 spans two steps, valued 0 and 0.5.
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < slots; ++j)
            writes.push_back ({ start + k * slots + j, va + (float) k * (vb - va) / (float) n });
    return writes;
}

} // namespace NORVELL_VEXEL

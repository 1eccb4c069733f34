#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** What one edit step of a lane tool writes, slot by slot of the shown page:
    the pen sets the step under the mouse (only its sub-step with Ctrl), the
    line interpolates from the press to the mouse, the eraser clears the
    range. The smart tool picks by the event: right button erases, Shift
    draws a line, Alt offsets, else it is the pen. */
class LaneToolPlan
{
public:
    enum Tool
    {
        pen = 0,
        line = 1,
        eraser = 2,
        offset = 3,
        smart = 4
    };

    struct Write
    {
        int slot;
        float value;
    };

    /** The ends of a gesture's range in increasing order, each with the value of its end. */
    struct Range
    {
        int lower, upper;
        float lowerValue, upperValue;
    };

    static int OperationOf (int tool, const juce::ModifierKeys& modifiers) noexcept;
    static Range Order (int pressSlot, float pressValue, int slot, float value) noexcept;
    /** Every slot from..to (per sub-step), or every slot of the steps from's to to's. */
    static std::vector<Write> SetRange (int from, int to, float value, int slotsPerStep, bool perSubStep);
    /** Per sub-step a ramp va..vb over the slots; per step each step takes
        va + k (vb - va) / n on all its slots, so the last step stops short of vb. */
    static std::vector<Write> DrawLine (int from, int to, float va, float vb, int slotsPerStep, bool perSubStep);

    LaneToolPlan() = delete;
};

} // namespace NORVELL_VEXEL

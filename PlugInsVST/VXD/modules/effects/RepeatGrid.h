#pragma once

namespace NORVELL_VEXEL
{
/** The beat grid tests of the beat repeater. */
class RepeatGrid
{
public:
    /** Which quarter of [0, 4) the new value `a` crossed into from the previous
        value `b`: 1, 2, 3 or 0 (from the last quarter back to the first), else
        -1. Used for beats in the bar and for sixteenths and 64ths (fractional
        parts x 4). */
    static int DetectQuarterCrossing (float a, float b) noexcept
    {
        if (a >= 1.0f && a < 2.0f && b >= 0.0f && b < 1.0f)
            return 1;
        if (a >= 2.0f && a < 3.0f && b > 1.0f && b < 2.0f)
            return 2;
        if (a >= 3.0f && b > 2.0f && b < 3.0f)
            return 3;
        if (a >= 0.0f && a < 1.0f && b > 3.0f)
            return 0;
        return -1;
    }

    /** Whether a 64th crossing `s64` (-1: none at this sample) at (beat, s16)
        lies a whole number of `length` 64ths after the current event's start
        `lastStart` (-1: none); always when `force` and a crossing is there. */
    static bool IsRepeatGridPosition (int length, int beat, int s16, int s64, int lastStart, bool force) noexcept
    {
        if (s64 == -1)
            return false;
        if (force)
            return true;
        if (beat == -1 || s16 == -1 || length <= 0)
            return false;
        int p = s64 + beat * 16 + s16 * 4;
        if (p < lastStart)
            p += 64;
        return (p - lastStart) % length == 0;
    }

    RepeatGrid() = delete;
};

} // namespace NORVELL_VEXEL

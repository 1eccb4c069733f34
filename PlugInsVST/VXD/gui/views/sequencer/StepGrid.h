#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace NORVELL_VEXEL
{
/** Where a step row's 16 columns lie and which presses edit them: columns
    of 40 pixels from x 1, a press edits only below the top 14 pixels and
    above the last 4; the column of an x is clamped into the row. */
class StepGrid
{
public:
    static constexpr int columnCount = 16;
    static constexpr int columnWidth = 40;
    static constexpr int leftOffset = 1;
    static constexpr int rightEdge = leftOffset + columnCount * columnWidth; // 641
    static constexpr int editTop = 14;
    static constexpr int editBottomMargin = 4;
    static constexpr int buttonHeight = 59;

    static bool IsInEditBand (int y, int height) noexcept { return y > editTop && y <= height - editBottomMargin; }
    static int ClampX (int x) noexcept { return std::clamp (x, leftOffset, rightEdge); }
    static int ColumnAt (int x) noexcept { return std::min (columnCount - 1, (ClampX (x) - leftOffset) / columnWidth); }
    /** 1 at the top edge, 0 at the bottom. */
    static float PressValue (int y, int height) noexcept
    {
        return height > 0 ? (float) (height - std::min (height, y)) / (float) height : 0.0f;
    }
    static juce::Rectangle<int> ButtonBounds (int column) noexcept
    {
        return { columnWidth * column + leftOffset, 0, columnWidth, buttonHeight };
    }
    /** The box of a column's step number in the row's own print. */
    static juce::Rectangle<int> RowNumberBox (int column) noexcept { return { 16 + columnWidth * column, 34, 22, 20 }; }
    static int StepOf (int column, int page) noexcept { return page * columnCount + column; }
};

} // namespace NORVELL_VEXEL

/*
 * Converts between bar numbers and pixels for a grid filled row by row, so bar / 16 is the row and
 * bar % 16 the column. Each button takes w + 1 pixels across and h + 20 down.
 */
#include "SongChainGeometry.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
int SongChainGeometry::BarAt (int x, int y, int width, int height) noexcept
{
    // Keeps both divisors below positive.
    if (height <= 0 || width <= barAtWidthInset)
        return -1;
    // With width 890 and height 400, the point (120, 150) gives row 1 and column 2, so bar 18.
    const int row = (int) (4.0 * (double) y / (double) height);
    const int column = (int) (16.0 * (double) x / (double) (width - barAtWidthInset));
    if (row < 0 || column < 0)
        return -1;
    return row * columns + column;
}

juce::Point<int> SongChainGeometry::ButtonPosition (int bar, int w, int h) noexcept
{
    // Bar 17 with 40 x 30 buttons lies at x = 41 + 7 = 48, y = 50 + 15 = 65.
    return { (w + 1) * (bar % columns) + leftMargin, (h + rowGap) * (bar / columns) + topMargin };
}

juce::Rectangle<int> SongChainGeometry::LabelBounds (int bar, int w, int h) noexcept
{
    return { (w + 1) * (bar % columns) + leftMargin, (h + rowGap) * (bar / columns) + labelTop, w + 1, 10 };
}

SongChainGeometry::DropPlace SongChainGeometry::DropPlaceAt (int x, int y, int viewHeight, int w, int chainLength) noexcept
{
    const int rowHeight = viewHeight / rows;
    // Includes the slot just after the chain, where an insert appends, unless the chain already
    // fills all 64 bars.
    const int last = std::min (chainLength, barCount - 1);
    for (int i = 0; i <= last; ++i)
    {
        const int row = i / columns;
        if (rowHeight <= 0 || y < row * rowHeight || y > (row + 1) * rowHeight)
            continue;
        // For w = 40 in column 0, x from 6 to 27 inserts and 28 to 48 pastes. The next column's
        // insert zone starts at 47, but the lower bar is tested first and wins the overlap.
        const int e = (w + 1) * (i % columns);
        if (x >= e + 6 && x <= e + (w + 1) / 2 + 7)
            return { DropPlace::insert, i };
        if (x > e + (w + 1) / 2 + 7 && x <= e + w + 8 && i < chainLength)
            return { DropPlace::paste, i };
    }
    // A full chain has no gap after its last bar: nothing is placed past bar 63.
    return {};
}

juce::Rectangle<int> SongChainGeometry::SelectionArea (int start, int count, int w, int h) noexcept
{
    return { (w + 1) * (start % columns) + leftMargin, (h + rowGap) * (start / columns) + topMargin, (w + 1) * count, h + rowGap };
}

} // namespace NORVELL_VEXEL

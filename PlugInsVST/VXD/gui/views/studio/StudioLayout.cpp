/*
 * Works out the studio page's geometry from its layout number, size and fold keys: where columns,
 * keys and strips lie, which strips show, and which strip or pad a point hits. No state is kept,
 * so a result depends on the arguments alone. Drums run down the columns in fours, drum / 4 being
 * the column and drum % 4 the row, while layout 4 stacks eight on each side. Drawing and hit tests
 * use the same margins and pitches, so a change to one must be matched in the other.
 */
#include "StudioLayout.h"

namespace NORVELL_VEXEL
{
namespace
{
int RightX (int width) noexcept { return width - StudioLayout::rightColumnInset; }

/** The first column of the half that shows in layouts 1 and 2. */
int ShownHalfFirst (const StudioLayout::Page& page) noexcept { return page.upperHalf ? 2 : 0; }

/** Rows next to the middle are a pixel taller, so the rows fill their grid exactly. */
juce::Rectangle<int> Row (int row, int rows, int pitch, int height) noexcept
{
    const bool taller = row > 0 && row < rows - 1;
    // Counts the taller rows already passed: with four rows the extra offsets are 0, 0, 1 and 2.
    const int above = juce::jlimit (0, rows - 2, row - 1);
    return { StudioLayout::leftMargin, StudioLayout::firstStripTop + row * pitch + above, StudioLayout::stripWidth,
             height + (taller ? 1 : 0) };
}
} // namespace

int StudioLayout::ColumnX (const Page& page, int column) noexcept
{
    const int resting[columnCount] = { 0, columnStep, 2 * columnStep, RightX (page.width) };
    switch (page.layout)
    {
        case 1:
        case 2:
        {
            // The shown half takes the two page edges and the hidden half the two middle places.
            // With the upper half shown, columns 2 and 3 go outside, 0 and 1 between them.
            const int first = ShownHalfFirst (page);
            if (column == first)
                return 0;
            if (column == first + 1)
                return RightX (page.width);
            return column % 2 == 0 ? columnStep : 2 * columnStep;
        }
        // Both columns of a side share one x here; ColumnHeight shortens the even one.
        case 4: return column < 2 ? 0 : RightX (page.width);
        default: return resting[juce::jlimit (0, columnCount - 1, column)];
    }
}

int StudioLayout::ColumnHeight (const Page& page, int column) noexcept
{
    if (page.layout == 4 && column % 2 == 0)
        return page.height / 2 + firstStripTop;
    return page.height;
}

bool StudioLayout::ColumnKeyShown (const Page& page, int column) noexcept
{
    switch (page.layout)
    {
        case 1:
        // Halves are compared: with the upper half shown, columns 2 and 3 give 1 and match.
        case 2: return column / 2 == ShownHalfFirst (page) / 2;
        case 3: return true;
        default: return false;
    }
}

juce::Point<int> StudioLayout::FoldKeyPosition (const Page& page, int key) noexcept
{
    // Keys past the columns belong to the sides: columnCount sits left, a higher one right.
    if (key >= columnCount)
        return { key == columnCount ? leftMargin : RightX (page.width) + leftMargin, foldKeyTop };
    if (page.layout == 1 || page.layout == 2)
        return { key % 2 == 0 ? leftMargin : RightX (page.width) + leftMargin, foldKeyTop };
    return { leftMargin + key * columnStep, foldKeyTop };
}

juce::Rectangle<int> StudioLayout::StripBounds (int layout, int drum) noexcept
{
    if (IsCompact (layout))
        return Row (drum % 8, 8, compactRowPitch, compactStripHeight);
    return Row (drum % 4, 4, rowPitch, stripHeight);
}

bool StudioLayout::StripVisible (const Page& page, int drum, const FoldKeys& keys) noexcept
{
    if (page.layout == 0 || drum < 0 || drum >= drumCount)
        return false;
    // Drum 3 passes when the lower half is shown, drum 10 when the upper one is.
    const bool inShownSet = page.allInstruments || (drum < 8) != page.upperHalf;
    if (! inShownSet)
        return false;
    // Layout 4 ignores the column keys; elsewhere drum 6 needs key 1.
    return page.layout == 4 || keys[(size_t) (drum / 4)];
}

int StudioLayout::HoverStrip (const Page& page, int x, int y) noexcept
{
    const int top = y - firstStripTop;
    const int pitch = page.layout == 4 ? compactRowPitch : rowPitch;
    const int row = (int) ((float) top / (float) pitch);
    int strip = row;
    switch (page.layout)
    {
        case 1:
        case 2:
        case 4:
        {
            // The right side starts eight drums on when a side holds eight, otherwise four. In
            // layout 1 with the upper half shown, row 2 on the right gives 2 + 4 + 8 = 14.
            const int rightOffset = page.layout == 4 ? 8 : 4;
            if (x <= 184)
                strip = row;
            else if (x >= page.width - 184)
                strip = row + rightOffset;
            else
                return -1;
            break;
        }
        // Each further column adds four: row 1 in column 2 is strip 9.
        case 3: strip = x > columnStep ? row + (x / columnStep) * 4 : row; break;
        default: break;
    }
    if (page.upperHalf && ! page.allInstruments)
        strip += 8;
    return strip;
}

int StudioLayout::TechnoPad (int layout, int x, int y) noexcept
{
    const int row = (y - firstStripTop) / rowPitch;
    int column = 0;
    if (layout == 0)
        column = (x - leftMargin) / columnStep;
    else if (layout == 1)
    {
        if (x < columnStep || x > 544)
            return -1;
        // Doubling before the division makes a pad column half a columnStep wide.
        column = (int) ((float) (x - 177) * 2.0f / (float) columnStep);
    }
    else
        return -1;
    // The y test is needed besides the row: division rounds toward zero, so a point just above the
    // first strip would also give row 0.
    if (y < firstStripTop || row > 3 || column < 0 || column > 3)
        return -1;
    const int pad = column * 4 + row;
    return pad >= 0 && pad < drumCount ? pad : -1;
}

// True when open strips hide the whole pad grid, which takes all four columns in layout 3, the
// shown pair in layout 2 and both sides in layout 4.
bool StudioLayout::CoversPads (const Page& page, const FoldKeys& keys) noexcept
{
    switch (page.layout)
    {
        case 3: return keys[0] && keys[1] && keys[2] && keys[3];
        case 2:
        {
            const int first = ShownHalfFirst (page);
            return keys[(size_t) first] && keys[(size_t) first + 1];
        }
        case 4: return keys[4] && keys[5];
        default: return false;
    }
}

// Gives no rectangle for a pad out of range or one hidden behind an open column or side.
std::optional<juce::Rectangle<int>> StudioLayout::FlashBounds (const Page& page, int pad, const FoldKeys& keys) noexcept
{
    if (pad < 0 || pad >= drumCount)
        return std::nullopt;
    const int column = pad / 4, row = pad % 4;
    switch (page.layout)
    {
        case 0: return juce::Rectangle<int> (leftMargin + column * columnStep, firstStripTop + row * rowPitch, stripWidth, stripHeight);
        case 3:
            if (keys[(size_t) column])
                return std::nullopt;
            return juce::Rectangle<int> (leftMargin + column * columnStep, firstStripTop + row * rowPitch, stripWidth, stripHeight);
        // The pads sit between the outer strips, 93 apart, so column 0 starts 186 past the margin.
        case 1: return juce::Rectangle<int> (leftMargin + 93 * (column + 2), firstStripTop + row * rowPitch, 86, stripHeight);
        case 4:
        {
            // Pad 11 is in half 1: key 5 hides it, and it flashes in row 3 on the right.
            const int half = pad / 8;
            if (keys[(size_t) (4 + half)])
                return std::nullopt;
            return juce::Rectangle<int> (half == 0 ? leftMargin : RightX (page.width) + leftMargin,
                                         firstStripTop + (pad % 8) * compactRowPitch, stripWidth, compactStripHeight);
        }
        default: return std::nullopt;
    }
}

} // namespace NORVELL_VEXEL

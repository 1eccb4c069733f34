/*
 * Does the jog wheel's index arithmetic and builds the two screen lines, keeping no state: the
 * caller passes in the position and applies the result. Wrap is the common step that brings a
 * position back into range. The text functions mark the cursor's line and order the two lines by
 * turning direction.
 */
#include "BrowserJog.h"

#include <numeric>

namespace NORVELL_VEXEL
{
int BrowserJog::Wrap (int p, int count) noexcept
{
    if (count <= 0)
        return 0;
    // The remainder takes the sign of p: for p = -1 and a count of 5 it is -1, and adding 5 gives
    // the last position, 4.
    const int r = p % count;
    return r < 0 ? r + count : r;
}

std::optional<int> BrowserJog::ListTarget (int firstSelected, float steps, int rowCount)
{
    if (rowCount <= 0)
        return std::nullopt;
    // The cast drops fractions, so row 2 turned by 0.5 stays at 2. With nothing selected, -1 plus
    // one step gives row 0.
    int r = (int) ((float) firstSelected + steps);
    if (r < 0)
        r += rowCount;
    return Wrap (r, rowCount);
}

int BrowserJog::Neighbour (int row, int direction, int rowCount) { return Wrap (row + direction, rowCount); }

juce::String BrowserJog::Pad (juce::String line)
{
    // Only short lines are filled; a longer one is passed on uncut.
    while (line.length() < lineWidth)
        line << " ";
    return line;
}

juce::String BrowserJog::ListText (const juce::String& row, const juce::String& neighbour, int direction)
{
    const juce::String a = Pad (">" + row), b = Pad (" " + neighbour);
    // Direction 1 puts the cursor's line on top, and any other value puts it below.
    return direction == 1 ? a + "\n" + b : b + "\n" + a;
}

juce::String BrowserJog::FilterText (const Mark& cursor, const std::optional<Mark>& neighbour, int direction)
{
    const auto mark = [] (bool on) { return juce::String (on ? "*" : " "); };
    const juce::String a = Pad (">" + mark (cursor.on) + cursor.text);
    const juce::String b = Pad (neighbour ? " " + mark (neighbour->on) + neighbour->text : juce::String (" "));
    return direction == 1 ? a + "\n" + b : b + "\n" + a;
}

std::optional<std::pair<int, int>> BrowserJog::Locate (int p, const std::vector<int>& itemCounts)
{
    const int total = std::accumulate (itemCounts.begin(), itemCounts.end(), 0);
    if (total <= 0)
        return std::nullopt;
    // Each entry that is passed takes its count off the position: with counts 3 and 2, position 4
    // becomes 1 in entry 1, and -1 first wraps to 4 and ends there too.
    int position = Wrap (p, total);
    for (int entry = 0; entry < (int) itemCounts.size(); ++entry)
    {
        if (position < itemCounts[(size_t) entry])
            return std::pair (entry, position);
        position -= itemCounts[(size_t) entry];
    }
    return std::nullopt;
}

int BrowserJog::DiskListTarget (int position, int steps, int rowCount) noexcept
{
    // The extra position is the ".." entry. With 5 rows there are 6 positions, so one step back
    // from 0 wraps to 5, which is row 4, and one step on from 5 wraps to 0 and returns -1.
    const int positions = juce::jmax (0, rowCount) + 1;
    const int p = position + steps;
    const int wrapped = p == 0 ? 0 : Wrap (p, positions);
    return wrapped == 0 ? -1 : wrapped - 1;
}

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
/** How the controller's jog wheel walks a browser page, and the two lines
    the controller's screen shows for it: in list mode over the rows of the
    list, in filter mode over every tag and button of the page. */
class BrowserJog
{
public:
    static constexpr int lineWidth = 16;

    /** The row a turn by `steps` selects from the first selected row (-1:
        none), wrapped into the list; nothing for an empty list. */
    static std::optional<int> ListTarget (int firstSelected, float steps, int rowCount);

    /** The disk page's list with its ".." entry before the first row: from
        `position` (0 "..", n the row n - 1) a turn by `steps` over `rowCount`
        rows lands on a row, or on ".." (-1); the ends wrap into each other. */
    static int DiskListTarget (int position, int steps, int rowCount) noexcept;

    /** The wrapped neighbour of `row` in the turning direction. */
    static int Neighbour (int row, int direction, int rowCount);

    /** List mode: ">" + the row's name over " " + its neighbour's, in the
        turning direction's order, each at least 16 characters. */
    static juce::String ListText (const juce::String& row, const juce::String& neighbour, int direction);

    /** A button as filter mode names it: on or not, and its text. */
    struct Mark
    {
        bool on = false;
        juce::String text;
    };
    /** Filter mode: ">" + "*" (on) or " " + the cursor's text, and " " + the
        neighbour's the same way (" " alone when there is none). */
    static juce::String FilterText (const Mark& cursor, const std::optional<Mark>& neighbour, int direction);

    /** Filter mode's position `p` (wrapped into all positions) as (entry
        index, row) over entries of the given item counts; nothing when there
        are no positions. */
    static std::optional<std::pair<int, int>> Locate (int p, const std::vector<int>& itemCounts);
    static int Wrap (int p, int count) noexcept;

    BrowserJog() = delete;

private:
    static juce::String Pad (juce::String line);
};

} // namespace NORVELL_VEXEL

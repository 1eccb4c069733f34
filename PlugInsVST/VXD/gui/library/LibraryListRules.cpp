/*
 * Holds the library lists' decisions as pure functions of their arguments, with no state of their
 * own. Drag ids and list kinds map to each other through one table; the drag and drawing rules
 * take positions and flags from the caller, who must keep the last drag position.
 */
#include "LibraryListRules.h"

#include <cstdlib>

namespace NORVELL_VEXEL
{
namespace
{
// The position is the kind number KindOf returns, so the order here is part of the contract, and
// the count below must match.
constexpr const char* ids[] = { LibraryListRules::projectId, LibraryListRules::bankId, LibraryListRules::patternsId,
                                LibraryListRules::bankEditId, LibraryListRules::patternsEditId };
constexpr int kindCount = 5;
// How far a pattern drag must move, and how near an edge it must be, before
// the edit list under it follows.
constexpr int moveThreshold = 5;
constexpr int edgeBand = 20;
constexpr int bottomDeadBand = 3;
} // namespace

int LibraryListRules::KindOf (const juce::String& dragId)
{
    for (int kind = 0; kind < kindCount; ++kind)
        if (dragId == ids[kind])
            return kind;
    return noKind;
}

const char* LibraryListRules::IdOf (int kind) noexcept { return kind >= 0 && kind < kindCount ? ids[kind] : ""; }

bool LibraryListRules::Accepts (const juce::String& listId, const juce::String& description)
{
    return (description == bankId && listId == bankEditId) || (description == patternsId && listId == patternsEditId);
}

int LibraryListRules::PatternDragTarget (int lastY, int y, int listHeight, int row, int rowCount) noexcept
{
    // Tested first, so the lowest 3 pixels win over the edge band: in a list 159 high, y from 156
    // on selects nothing.
    if (y >= listHeight - bottomDeadBand)
        return noRow;
    // At height 159, a move from 138 to 145 selects the next row: 7 pixels down, and 145 is past
    // 139.
    if (lastY < y && y - lastY > moveThreshold && y >= listHeight - edgeBand && row < rowCount - 1)
        return row + 1;
    // Movement in either direction counts here. A last y of noDragY therefore passes at once near
    // the top, but never passes the downward test above.
    if (std::abs (lastY - y) > moveThreshold && y <= edgeBand && row > 0)
        return row - 1;
    return noRow;
}

int LibraryListRules::WantedRowHeight (int pictureHeight) noexcept
{
    // A picture 36 high gives rows of 37; a height of 0 gives 40.
    return pictureHeight > 0 ? pictureHeight + 1 : rowHeightWithoutPicture;
}

juce::Rectangle<int> LibraryListRules::IconBounds (bool hovered) noexcept
{
    return hovered ? juce::Rectangle<int> (4, 1, 36, 36) : juce::Rectangle<int> (5, 2, 34, 34);
}

juce::Colour LibraryListRules::TextColour (bool hovered, bool current, bool selected, bool projectList, juce::Colour highlight)
{
    if (hovered)
        return juce::Colour (215, 230, 255).withAlpha (0.9f);
    if (current)
        return juce::Colour (255, 153, 0).withAlpha (0.6f);
    if (selected)
        return projectList ? juce::Colour (7, 22, 39) : juce::Colour (77, 92, 109);
    return highlight;
}

} // namespace NORVELL_VEXEL

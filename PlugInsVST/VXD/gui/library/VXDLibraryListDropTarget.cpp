/*
 * Turns drag-and-drop callbacks into row reports for the listener, with the list's own drag id
 * choosing between the pattern and the bank calls. Entering and dropping check the source and the
 * listener first, then report the row under the mouse. Moving also selects a row: on a bank list
 * the one under the mouse, on a pattern list the one worked out from the last two y positions.
 * That last y is kept from one move to the next and forgotten when the drag leaves.
 */
#include "VXDLibraryListDropTarget.h"

#include "LibraryListRules.h"
#include "VXDLibraryListListener.h"

namespace NORVELL_VEXEL
{
VXDLibraryListDropTarget::VXDLibraryListDropTarget (const juce::String& listName, const juce::String& id,
                                                    VXDLibraryListListener* owner, const LibraryListPictures& pictures,
                                                    bool scrollbarSet1)
    : VXDCurrentProjectList (listName, id, owner, pictures, scrollbarSet1), lastDragY (LibraryListRules::noDragY)
{
}

bool VXDLibraryListDropTarget::IsPatternList() const { return GetDragId() == LibraryListRules::patternsEditId; }

bool VXDLibraryListDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return LibraryListRules::Accepts (GetDragId(), details.description.toString());
}

void VXDLibraryListDropTarget::itemDragEnter (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details) || GetListener() == nullptr)
        return;
    const int row = getRowContainingPosition (details.localPosition.x, details.localPosition.y);
    if (IsPatternList())
        GetListener()->PatternDraggedOverEditList (row);
    else
        GetListener()->BankDraggedOverEditList (row);
}

void VXDLibraryListDropTarget::itemDragMove (const SourceDetails& details)
{
    const int x = details.localPosition.x, y = details.localPosition.y;
    const int row = getRowContainingPosition (x, y);
    if (IsPatternList())
    {
        if (details.description.toString() == LibraryListRules::patternsId)
        {
            const int target = LibraryListRules::PatternDragTarget (lastDragY, y, getHeight(), row, getNumRows());
            // The rule compares this y with the previous one, so lastDragY must still hold the old
            // value here; noRow leaves the selection and the listener alone.
            if (target != LibraryListRules::noRow)
            {
                selectRow (target);
                if (GetListener() != nullptr)
                    GetListener()->PatternDraggedOverEditList (target);
            }
        }
        lastDragY = y;
        return;
    }
    selectRow (row);
    if (GetListener() != nullptr)
        GetListener()->BankDraggedOverEditList (row);
}

// Without this reset, the next drag to enter would be compared with where this one left.
void VXDLibraryListDropTarget::itemDragExit (const SourceDetails&) { lastDragY = LibraryListRules::noDragY; }

void VXDLibraryListDropTarget::itemDropped (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details) || GetListener() == nullptr)
        return;
    const int row = getRowContainingPosition (details.localPosition.x, details.localPosition.y);
    if (IsPatternList())
        GetListener()->PatternDroppedOnEditList (row);
    else
        GetListener()->BankDroppedOnEditList (row);
}

} // namespace NORVELL_VEXEL

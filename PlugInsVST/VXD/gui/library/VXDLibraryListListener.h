#pragma once

namespace NORVELL_VEXEL
{
/** What the library lists tell the library screen: selections, drag starts,
    drops on and drags over the two edit lists, double clicks and right
    clicks. Every operation does nothing unless the screen answers it. */
class VXDLibraryListListener
{
public:
    virtual ~VXDLibraryListListener() = default;

    virtual void ListSelectionChanged (int lastSelectedRow, const char* dragId) {}
    virtual void ListDragStarted (int kind) {}
    virtual void PatternDroppedOnEditList (int row) {}
    virtual void BankDroppedOnEditList (int row) {}
    virtual void ProjectDoubleClicked() {}
    virtual void BankDoubleClicked() {}
    virtual void PatternDoubleClicked() {}
    virtual void PatternDraggedOverEditList (int row) {}
    virtual void BankDraggedOverEditList (int row) {}
    virtual void PatternEditListRightClicked() {}
    virtual void BankEditListRightClicked() {}
};

} // namespace NORVELL_VEXEL

/*
 * Implements one list box that serves several roles, told apart by its drag id: projects, banks,
 * patterns and the two edit lists. The list is its own model; it draws each row from the given
 * pictures and turns clicks, selection changes and drags into calls on one listener. The id
 * decides which call is made, so the same click can mean different things in two lists. Setters
 * store their data and request a repaint, and painting reads that stored state.
 */
#include "VXDLibraryList.h"

#include "LibraryListRules.h"
#include "VXDLibraryListListener.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour fallbackHighlight (122, 172, 222);

juce::Colour Highlight()
{
    VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance();
    return lookAndFeel != nullptr ? lookAndFeel->GetHighlightColour() : fallbackHighlight;
}
} // namespace

VXDLibraryList::VXDLibraryList (const juce::String& listName, const juce::String& id, VXDLibraryListListener* owner,
                                const LibraryListPictures& rowPictures, bool scrollbarSet1)
    : juce::ListBox (listName, nullptr), dragId (id), listener (owner), pictures (rowPictures),
      mark (EmbeddedPictures::Load (vexel_resources::LoosePicture::libraryPatternMark))
{
    setModel (this);
    setMultipleSelectionEnabled (false);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setRowHeight (LibraryListRules::WantedRowHeight (pictures.normal.getHeight()));
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        setLookAndFeel (&lookAndFeel->GetListBoxLookAndFeel (scrollbarSet1 ? 1 : 0));
    // The true asks for events from nested children too. Rows are child components, so without it
    // the watcher would miss drags that begin on a row.
    addMouseListener (&watcher, true);
}

VXDLibraryList::~VXDLibraryList()
{
    removeMouseListener (&watcher);
    setLookAndFeel (nullptr);
    // The model is this object, whose own fields go before the ListBox base does. Clearing it
    // keeps the base from calling back into a half-destroyed list.
    setModel (nullptr);
}

void VXDLibraryList::SetRows (const juce::StringArray& given)
{
    rows = given;
    // Makes the list box ask for its row count again. If the list got shorter and the selected row
    // is gone, this can call selectedRowsChanged, and so the listener, before SetRows returns.
    updateContent();
    repaint();
}

void VXDLibraryList::SetRowIcons (const std::vector<juce::Image>& given)
{
    icons = given;
    updateContent();
    repaint();
}

void VXDLibraryList::SetDimmed (bool dim, int row)
{
    // Row -1 dims every row, while row 3 dims only row 3 and scrolls it into view.
    dimmed = dim;
    dimmedRow = row;
    if (row != -1)
        scrollToEnsureRowIsOnscreen (row);
    repaint();
}

void VXDLibraryList::SetPatternMark (int row, bool on)
{
    // Rows outside the fixed mark table are ignored, and an unchanged mark costs no repaint.
    if (row < 0 || row >= markCount || marks[(size_t) row] == on)
        return;
    marks[(size_t) row] = on;
    repaintRow (row);
}

int VXDLibraryList::GetHoveredRow() const
{
    if (! isShowing())
        return -1;
    // Passing nullptr as the source means the point is in screen coordinates, so this converts the
    // mouse position to the list's own.
    const juce::Point<int> mouse = getLocalPoint (nullptr, juce::Desktop::getMousePosition());
    if (! getLocalBounds().contains (mouse))
        return -1;
    return getRowContainingPosition (mouse.x, mouse.y);
}

void VXDLibraryList::TrackHover()
{
    const int row = GetHoveredRow();
    if (row == hoveredRow)
        return;
    // Both the row left and the row entered need redrawing. Repaints are deferred, so they already
    // see the hoveredRow set below.
    repaintRow (hoveredRow);
    repaintRow (row);
    hoveredRow = row;
}

// Current wins over selected, and selected over normal. The last row, row 4 of 5, uses its own
// picture if there is one, else the ordinary one of the same state.
const juce::Image& VXDLibraryList::GetRowBackground (int row, bool isCurrentRow, bool isSelected) const
{
    const bool last = row == rows.size() - 1;
    if (isCurrentRow)
        return last && pictures.lastCurrent.isValid() ? pictures.lastCurrent : pictures.current;
    if (isSelected)
        return last && pictures.lastSelected.isValid() ? pictures.lastSelected : pictures.selected;
    return last && pictures.lastNormal.isValid() ? pictures.lastNormal : pictures.normal;
}

void VXDLibraryList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list box may ask for rows past the end of the data, so those are left unpainted.
    if (row < 0 || row >= rows.size())
        return;
    const bool hovered = row == hoveredRow;
    const bool current = row == currentRow;
    const juce::Image& background = GetRowBackground (row, current, selected);
    const int wantedHeight = LibraryListRules::WantedRowHeight (background.getHeight());

    g.setOpacity (dimmed && (dimmedRow == -1 || dimmedRow == row) ? 0.5f : 1.0f);
    if (background.isValid())
    {
        const int w = background.getWidth(), h = background.getHeight();
        // Stretches the middle of the picture over its full size, cutting 3 pixels from top and
        // bottom: at height 40, source rows 3 to 36 fill all 40. Heights up to 6 would leave
        // nothing to stretch.
        if (hovered && h > 6)
            g.drawImage (background, 0, 0, w, h, 0, 3, w, h - 6);
        else
            g.drawImageAt (background, 0, 0);
    }
    g.setOpacity (1.0f);
    const juce::Colour highlight = Highlight();
    g.setColour (highlight);
    if (row < (int) icons.size() && icons[(size_t) row].isValid())
    {
        const juce::Image& icon = icons[(size_t) row];
        g.drawImage (icon, LibraryListRules::IconBounds (hovered).toFloat());
    }
    // The true uses the picture as a mask filled with the current colour, so the highlight colour
    // must be set before this.
    if (pictures.separator.isValid() && row != rows.size() - 1)
        g.drawImageAt (pictures.separator, 0, wantedHeight - 1, true);

    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    g.setFont (font.withHeight (LibraryListRules::textHeight));
    g.setColour (LibraryListRules::TextColour (hovered, current, selected, dragId == LibraryListRules::projectId, highlight));
    g.drawText (rows[row], textIndent, 0, width, height, juce::Justification::centredLeft, true);

    g.setOpacity (0.7f);
    if (dragId == LibraryListRules::patternsEditId && row < markCount && marks[(size_t) row] && mark.isValid())
        g.drawImageAt (mark, width - mark.getWidth(), 0);
    g.setOpacity (1.0f);
}

void VXDLibraryList::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    // Only a right click with a row selected is reported, and only the two edit lists react to it.
    if (! event.mods.isRightButtonDown() || listener == nullptr || getSelectedRow (0) == -1)
        return;
    if (dragId == LibraryListRules::patternsEditId)
        listener->PatternEditListRightClicked();
    else if (dragId == LibraryListRules::bankEditId)
        listener->BankEditListRightClicked();
}

void VXDLibraryList::listBoxItemDoubleClicked (int, const juce::MouseEvent&)
{
    if (listener == nullptr)
        return;
    if (dragId == LibraryListRules::projectId)
        listener->ProjectDoubleClicked();
    else if (dragId == LibraryListRules::bankId)
        listener->BankDoubleClicked();
    else if (dragId == LibraryListRules::patternsId)
        listener->PatternDoubleClicked();
}

void VXDLibraryList::selectedRowsChanged (int lastRowSelected)
{
    // Turns the stored string into the matching constant through its kind, because the listener
    // takes a const char pointer.
    if (listener != nullptr)
        listener->ListSelectionChanged (lastRowSelected, LibraryListRules::IdOf (LibraryListRules::KindOf (dragId)));
}

void VXDLibraryList::resized()
{
    juce::ListBox::resized();
    setRowHeight (LibraryListRules::WantedRowHeight (pictures.normal.getHeight()));
}

void VXDLibraryList::MouseWatcher::mouseDrag (const juce::MouseEvent&)
{
    if (dragReported)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&list);
    // The container may be busy with a drag from another list, so the description has to match
    // this list's id.
    if (container == nullptr || ! container->isDragAndDropActive()
        || container->getCurrentDragDescription().toString() != list.dragId)
        return;
    // Set before the listener is told, so further mouse moves return at the top and one drag is
    // reported once.
    dragReported = true;
    const int kind = LibraryListRules::KindOf (list.dragId);
    if (kind != LibraryListRules::noKind && list.listener != nullptr)
        list.listener->ListDragStarted (kind);
}

} // namespace NORVELL_VEXEL

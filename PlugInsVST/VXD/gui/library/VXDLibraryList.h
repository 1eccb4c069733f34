#pragma once

#include "LibraryListPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDLibraryListListener;

/** A list of the library screen (projects, banks or patterns, and the two
    edit lists): a list box that is its own model and paints each row from
    its pictures, an optional icon and a text. It marks a current row, can
    dim rows, and reports clicks, double clicks, selections and the start of
    a drag of its rows to its listener. Its drag id names it and describes
    the drags that start from it. Message thread only. */
class VXDLibraryList : public juce::ListBox, public juce::ListBoxModel
{
public:
    static constexpr int markCount = 16;

    VXDLibraryList (const juce::String& listName, const juce::String& dragId, VXDLibraryListListener* listener,
                    const LibraryListPictures& pictures, bool scrollbarSet1);
    ~VXDLibraryList() override;

    void SetRows (const juce::StringArray& rows);
    /** One picture per row; an invalid picture (or none) draws no icon for
        that row, and the rows after it keep their own. */
    void SetRowIcons (const std::vector<juce::Image>& icons);
    void SetCurrentRow (int row) noexcept { currentRow = row; }
    /** Dims `row` (every row when -1) while `dim` is set; scrolls to the row. */
    void SetDimmed (bool dim, int row);
    void SetTextIndent (int pixels) noexcept { textIndent = pixels; }
    /** The pattern edit list's render marks, rows 0 to 15. */
    void SetPatternMark (int row, bool on);
    bool GetPatternMark (int row) const noexcept { return row >= 0 && row < markCount && marks[(size_t) row]; }

    const juce::String& GetDragId() const noexcept { return dragId; }
    const juce::StringArray& GetRows() const noexcept { return rows; }
    int GetCurrentRow() const noexcept { return currentRow; }
    int GetTextIndent() const noexcept { return textIndent; }
    bool IsDimmed() const noexcept { return dimmed; }
    int GetDimmedRow() const noexcept { return dimmedRow; }
    /** The row under the mouse, as the painting sees it; -1 for none. */
    int GetHoveredRow() const;

    /** The background of a row: the last row's picture for the last row when it has one. */
    const juce::Image& GetRowBackground (int row, bool isCurrentRow, bool isSelected) const;

    // juce::ListBoxModel
    int getNumRows() override { return rows.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override { return dragId; }

    void resized() override;

protected:
    VXDLibraryListListener* GetListener() const noexcept { return listener; }

private:
    /** Watches the rows' mouse events: repaints the rows the mouse enters
        and leaves, and tells the listener once per gesture that a drag of
        rows has started (the list box has no notification of its own). */
    class MouseWatcher : public juce::MouseListener
    {
    public:
        explicit MouseWatcher (VXDLibraryList& owner) : list (owner) {}
        void mouseDown (const juce::MouseEvent&) override { dragReported = false; }
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override { list.TrackHover(); }
        void mouseExit (const juce::MouseEvent&) override { list.TrackHover(); }

    private:
        VXDLibraryList& list;
        bool dragReported = false;
    };

    void TrackHover();

    juce::String dragId;
    VXDLibraryListListener* listener;
    LibraryListPictures pictures;
    juce::Image mark;
    juce::StringArray rows;
    std::vector<juce::Image> icons;
    std::array<bool, markCount> marks {};
    int currentRow = -1;
    bool dimmed = false;
    int dimmedRow = -1;
    int textIndent = 0;
    int hoveredRow = -1;
    MouseWatcher watcher { *this };
};

} // namespace NORVELL_VEXEL

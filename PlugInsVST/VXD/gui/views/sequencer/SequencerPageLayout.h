#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The lower screen's layout: the three pages and their buttons in the
    panel, the tool bar, the scrolled list and the step numbers in the
    sequencer page, the stacked rows in the list, and where the list
    scrolls to for a selected drum or pad bank. */
class SequencerPageLayout
{
public:
    static constexpr int trackCount = 16;
    static constexpr int pageInset = 7;
    static constexpr int buttonsHeightFromBottom = 35;
    static constexpr int pageButtonSpacing = 72;
    static constexpr int preferencesButtonFromRight = 70;
    static constexpr int toolBarX = 4, toolBarY = 7;
    static constexpr int viewportGap = 17;
    static constexpr int viewportHeight = 314;
    static constexpr int viewportWidthInset = 6;
    static constexpr int scrollBarThickness = 18;
    static constexpr int rowGap = 5;
    static constexpr int collapsedRowHeight = 35;
    static constexpr int expandedRowHeight = 155;
    static constexpr int rowWidthInset = 2;

    /** A page of the panel: (7, 0), 14 narrower and 40 lower than the panel. */
    static juce::Rectangle<int> PageBounds (int panelWidth, int panelHeight) noexcept
    {
        return { pageInset, 0, panelWidth - 2 * pageInset, panelHeight - 40 };
    }
    /** The sequencer, song and preferences buttons along the bottom. */
    static juce::Point<int> PageButton (int index, int panelWidth, int panelHeight) noexcept;

    static juce::Rectangle<int> Viewport (int viewWidth, int toolBarHeight) noexcept
    {
        return { 0, toolBarHeight + viewportGap, viewWidth - viewportWidthInset, viewportHeight };
    }
    /** The box of step number i of the shown page, under the tool bar. */
    static juce::Rectangle<int> StepNumberBox (int i, int toolBarBottom) noexcept { return { 40 * i + 8, toolBarBottom, 40, 10 }; }

    /** 640 for 16 collapsed rows, 120 more for each expanded one. */
    static int ListHeight (int expandedRows) noexcept { return 640 + 120 * expandedRows; }

    /** Where the list scrolls for a selected drum: rows 1 to 8 to their top,
        rows 9 to 16 so that their bottom meets the viewport's. */
    static int ScrollForDrum (int track, int rowY, int rowHeight, int viewportHeight) noexcept
    {
        return track <= 7 ? rowY : rowY + rowHeight - viewportHeight;
    }

    SequencerPageLayout() = delete;
};

} // namespace NORVELL_VEXEL

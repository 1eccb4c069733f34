/*
 * Places the page buttons on one line near the panel's bottom, the first two from the left edge
 * and any other index from the right.
 */
#include "SequencerPageLayout.h"

namespace NORVELL_VEXEL
{
juce::Point<int> SequencerPageLayout::PageButton (int index, int panelWidth, int panelHeight) noexcept
{
    const int y = panelHeight - buttonsHeightFromBottom;
    switch (index)
    {
        case 0: return { 0, y };
        case 1: return { pageButtonSpacing, y };
        default: return { panelWidth - preferencesButtonFromRight, y };
    }
}

} // namespace NORVELL_VEXEL

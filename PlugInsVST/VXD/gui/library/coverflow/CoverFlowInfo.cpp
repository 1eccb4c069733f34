/*
 * Chooses the buttons and the label action from the arguments alone.
 */
#include "CoverFlowInfo.h"

namespace NORVELL_VEXEL
{
CoverFlowInfo::Shown CoverFlowInfo::Decide (int coverCount, int currentIndex, int loadedProjectIndex, bool projectLabelEmpty) noexcept
{
    Shown shown;
    if (coverCount <= 0)
    {
        shown.labels = Labels::clear;
        return shown;
    }
    shown.edit = currentIndex == loadedProjectIndex;
    shown.load = ! shown.edit;
    // Text already shown stays, even when the current cover has changed.
    shown.labels = projectLabelEmpty ? Labels::fillFromCurrent : Labels::keep;
    return shown;
}

} // namespace NORVELL_VEXEL

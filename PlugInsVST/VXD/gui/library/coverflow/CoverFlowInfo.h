#pragma once

namespace NORVELL_VEXEL
{
/** What the cover flow's information area shows: EDIT on the loaded
    project's cover, LOAD on any other, neither without covers; the labels
    are emptied without covers and filled from the current cover only when
    the project label is empty. */
class CoverFlowInfo
{
public:
    enum class Labels
    {
        keep,
        clear,
        fillFromCurrent,
    };

    struct Shown
    {
        bool edit = false;
        bool load = false;
        Labels labels = Labels::keep;
    };

    static Shown Decide (int coverCount, int currentIndex, int loadedProjectIndex, bool projectLabelEmpty) noexcept;

    CoverFlowInfo() = delete;
};

} // namespace NORVELL_VEXEL

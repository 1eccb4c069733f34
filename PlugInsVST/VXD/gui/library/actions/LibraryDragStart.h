#pragma once

namespace NORVELL_VEXEL
{
/** What the library screen does when a drag begins in one of its lists or
    on a drum icon: which drop targets blink, or which edit row is dragged
    out of the plug-in. The cover flow is hidden after either. */
class LibraryDragStart
{
public:
    /** The list a drag starts in, as the lists report it. */
    enum ListKind
    {
        projectList = 0,
        bankList = 1,
        patternList = 2,
        bankEditList = 3,
        patternEditList = 4,
    };

    enum class Action
    {
        nothing,
        /** Start the drop feedback in `mode` (feedback rows and drum -1 where the mode uses them). */
        blink,
        /** DragBankOut (the bank edit list's selected row). */
        dragBankOut,
        /** DragPatternOut (the pattern edit list's selected row). */
        dragPatternOut,
    };

    struct Plan
    {
        Action action = Action::nothing;
        int mode = 0;
        int row = -1;
        bool hideCoverFlow = true;
    };

    static Plan FromList (int kind, int bankEditRow, int patternEditRow) noexcept;
    /** A drag of a drum icon (single drum) or of the kit icon. */
    static Plan FromIcon (bool singleDrum) noexcept;

    LibraryDragStart() = delete;
};

} // namespace NORVELL_VEXEL

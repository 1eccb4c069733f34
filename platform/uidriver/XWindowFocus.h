#pragma once

#include "UiCommand.h"
#include "XTypes.h"

namespace platform
{
/** What a window manager does for a user, on a server that runs none (as
    Xvfb does): whether a window is shown, and the input focus given to a
    window as it is shown and to the top-level window a press lands on. */
class XWindowFocus
{
public:
    /** Whether the server shows the window (mapped, and every parent too). */
    static bool IsShown (XDisplay* display, XWindowId window);
    /** Raises the window and gives it the input focus. */
    static void Focus (XDisplay* display, XWindowId window);
    /** Gives the focus to the shown top-level window at `point` of `window`
        (a menu, a box or the window itself), raising none; false when there is none. */
    static bool FocusTopLevelAt (XDisplay* display, XWindowId window, UiPoint point);

    XWindowFocus() = delete;
};

} // namespace platform

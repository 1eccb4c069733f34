#include "XWindowFocus.h"

#include "XErrorTrap.h"

#include <X11/Xlib.h>

namespace platform
{
bool XWindowFocus::IsShown (XDisplay* display, XWindowId window)
{
    if (display == nullptr || window == 0)
        return false;
    XErrorTrap trap (display);
    XWindowAttributes attributes {};
    const bool got = XGetWindowAttributes (display, window, &attributes) != 0;
    return trap.Check() && got && attributes.map_state == IsViewable;
}

void XWindowFocus::Focus (XDisplay* display, XWindowId window)
{
    if (display == nullptr || window == 0)
        return;
    XErrorTrap trap (display);
    XRaiseWindow (display, window);
    XSetInputFocus (display, window, RevertToParent, CurrentTime);
    trap.Check(); // a window gone meanwhile is no failure of the hand
}

bool XWindowFocus::FocusTopLevelAt (XDisplay* display, XWindowId window, UiPoint point)
{
    if (display == nullptr || window == 0)
        return false;
    Window topLevel = 0;
    {
        XErrorTrap trap (display);
        int x = 0, y = 0;
        // The child of the root the point lies in: the top-level window there.
        const bool found = XTranslateCoordinates (display, window, DefaultRootWindow (display), point.x, point.y, &x, &y, &topLevel) != 0;
        if (! trap.Check() || ! found)
            return false;
    }
    if (! IsShown (display, topLevel))
        return false;
    // Only the focus: raising the program's window would hide its own boxes and menus under it.
    XErrorTrap trap (display);
    XSetInputFocus (display, topLevel, RevertToParent, CurrentTime);
    return trap.Check();
}

} // namespace platform

/*
 * Cuts a window's rectangle out of a capture of the whole root window. The window's size and its
 * origin in root coordinates are fetched first, then the screen is captured and the rectangle
 * clipped to it. The caller's image is assigned only at the end, so a failure leaves it as it was.
 */
#include "ScreenCapture.h"

#include "WindowCapture.h"
#include "XErrorTrap.h"
#include "XWindowFocus.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace platform
{
bool ScreenCapture::CaptureWindowArea (XDisplay* display, XWindowId window, RgbImage& image, std::string& error)
{
    if (! XWindowFocus::IsShown (display, window))
    {
        error = "the window is not shown";
        return false;
    }
    int left = 0, top = 0, width = 0, height = 0;
    {
        XErrorTrap trap (display);
        XWindowAttributes attributes {};
        Window child = 0;
        if (XGetWindowAttributes (display, window, &attributes) == 0
            || XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &left, &top, &child) == 0 || ! trap.Check())
        {
            error = "the window is gone";
            return false;
        }
        width = attributes.width;
        height = attributes.height;
    }
    RgbImage screen;
    if (! WindowCapture::Capture (display, DefaultRootWindow (display), screen, error))
        return false;
    const int x0 = std::max (0, left), y0 = std::max (0, top);
    // A window at left -50 and 200 wide gives x0 = 0 and x1 = 150, so the result is 150 pixels
    // wide, not 200.
    const int x1 = std::min (screen.width, left + width), y1 = std::min (screen.height, top + height);
    if (x1 <= x0 || y1 <= y0)
    {
        error = "the window is off the screen";
        return false;
    }
    RgbImage area;
    area.Resize (x1 - x0, y1 - y0);
    // Screen coordinates are shifted by x0 and y0, so the clipped corner lands at 0, 0.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            area.Set (x - x0, y - y0, screen.At (x, y));
    image = std::move (area);
    return true;
}

} // namespace platform

#pragma once

#include "RgbImage.h"
#include "XTypes.h"

#include <string>

namespace platform
{
/** The screen's pixels where a window lies, as a user sees them: with the
    windows on top of it (a box, a menu, a window of its own the program put
    over it), which reading the window alone gives no pixels of. */
class ScreenCapture
{
public:
    /** False with the reason when the window is gone or not shown; the part
        of it off the screen is left out. */
    static bool CaptureWindowArea (XDisplay* display, XWindowId window, RgbImage& image, std::string& error);

    ScreenCapture() = delete;
};

} // namespace platform

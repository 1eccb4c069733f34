#pragma once

#include "RgbImage.h"

#include "XTypes.h"

#include <string>

namespace platform
{
/** A window's pixels as the X server shows them (its children and anything
    on top of it included: the program's menus and other windows), read back
    with XGetImage from the screen at the window's place. */
class WindowCapture
{
public:
    /** False with the reason when the window is gone, not shown, or not
        wholly on the screen (the server then has no pixels for part of it). */
    static bool Capture (XDisplay* display, XWindowId window, RgbImage& image, std::string& error);

    WindowCapture() = delete;
};

} // namespace platform

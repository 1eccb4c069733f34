#include "WindowCapture.h"

#include "XErrorTrap.h"

#include <X11/Xutil.h>

namespace platform
{
namespace
{
/** Where a colour mask's field starts and how many bits it has. */
struct Channel
{
    int shift = 0;
    int bits = 0;

    explicit Channel (unsigned long mask)
    {
        if (mask == 0)
            return;
        while ((mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        while ((mask & 1) != 0)
        {
            mask >>= 1;
            ++bits;
        }
    }

    uint8_t Of (unsigned long pixel) const noexcept
    {
        if (bits == 0)
            return 0;
        const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
        return (uint8_t) (bits >= 8 ? value >> (bits - 8) : (value * 255) / ((1ul << bits) - 1));
    }
};
} // namespace

bool WindowCapture::Capture (Display* display, Window window, RgbImage& image, std::string& error)
{
    XErrorTrap trap (display);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || ! trap.Check())
    {
        error = "the window is gone";
        return false;
    }
    if (attributes.map_state != IsViewable)
    {
        error = "the window is not shown";
        return false;
    }
    if (attributes.visual == nullptr || attributes.visual->c_class != TrueColor)
    {
        error = "the window's colours are not true colour";
        return false;
    }

    // Read from the screen at the window's place, not from the window: the
    // server leaves undefined (black) what another top-level window of the
    // program (a menu, a window of its own) covers of it, which a user sees.
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (XTranslateCoordinates (display, window, attributes.root, 0, 0, &rootX, &rootY, &child) == 0 || ! trap.Check())
    {
        error = "the window is not on the screen";
        return false;
    }
    XImage* pixels = XGetImage (display, attributes.root, rootX, rootY, (unsigned) attributes.width, (unsigned) attributes.height,
                                AllPlanes, ZPixmap);
    if (pixels == nullptr || ! trap.Check())
    {
        if (pixels != nullptr)
            XDestroyImage (pixels);
        error = "the server gave no pixels of the window (" + trap.Describe() + "): is it wholly on the screen?";
        return false;
    }

    const Channel red (attributes.visual->red_mask), green (attributes.visual->green_mask), blue (attributes.visual->blue_mask);
    RgbImage read;
    read.Resize (attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const unsigned long pixel = XGetPixel (pixels, x, y);
            read.Set (x, y, { red.Of (pixel), green.Of (pixel), blue.Of (pixel) });
        }
    XDestroyImage (pixels);
    image = std::move (read);
    return true;
}

} // namespace platform

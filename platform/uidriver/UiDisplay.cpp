/*
 * Opens one Xlib connection and owns it until destruction; an object is made only after XTEST was
 * found on the connection, so a caller gets either a display that input can go through or null
 * with a reason.
 */
#include "UiDisplay.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace platform
{
std::unique_ptr<UiDisplay> UiDisplay::Open (std::string& error)
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
    {
        error = "no X display: DISPLAY is not set";
        return nullptr;
    }
    // A process that also shows windows through other connections shares Xlib with them.
    XInitThreads();
    Display* display = XOpenDisplay (name);
    if (display == nullptr)
    {
        error = "cannot open the X display \"" + std::string (name) + "\" (no X server answers there)";
        return nullptr;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display, &event, &errorBase, &major, &minor))
    {
        // No object owns the raw connection yet, so this failure path has to close it itself.
        XCloseDisplay (display);
        error = "the X display \"" + std::string (name) + "\" has no XTEST extension, through which input is made";
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<UiDisplay> (new UiDisplay (display, name));
}

UiDisplay::~UiDisplay()
{
    XCloseDisplay (display);
}

int UiDisplay::GetScreenWidth() const noexcept { return DisplayWidth (display, DefaultScreen (display)); }
int UiDisplay::GetScreenHeight() const noexcept { return DisplayHeight (display, DefaultScreen (display)); }

void UiDisplay::Sync() const
{
    // False keeps events that are already queued; True would discard them.
    XSync (display, False);
}

} // namespace platform

/*
 * Turns the X server's asynchronous errors into a result the caller can test. The constructor
 * installs a static handler and points file-level variables at the trap, Handle records into that
 * trap, and Check drains outstanding replies before reading the record.
 */
#include "XErrorTrap.h"

namespace platform
{
namespace
{
XErrorTrap* active = nullptr;
Display* activeDisplay = nullptr;
XErrorHandler passedOn = nullptr;
} // namespace

XErrorTrap::XErrorTrap (Display* trapped) : display (trapped)
{
    XSync (display, False); // errors of earlier requests are not this trap's
    previous = XSetErrorHandler (&XErrorTrap::Handle);
    passedOn = previous;
    active = this;
    activeDisplay = display;
}

XErrorTrap::~XErrorTrap()
{
    // Errors of requests still under way must arrive while Handle is installed, or the previous
    // handler would receive them.
    XSync (display, False);
    XSetErrorHandler (previous);
    active = nullptr;
    activeDisplay = nullptr;
    passedOn = nullptr;
}

int XErrorTrap::Handle (Display* from, XErrorEvent* event)
{
    if (active == nullptr || from != activeDisplay)
        return passedOn != nullptr ? passedOn (from, event) : 0;
    // Later errors are swallowed without overwriting the first.
    if (! active->failed)
    {
        active->failed = true;
        active->errorCode = event->error_code;
        active->requestCode = event->request_code;
        active->minorCode = event->minor_code;
    }
    return 0;
}

bool XErrorTrap::Check()
{
    XSync (display, False);
    return ! failed;
}

std::string XErrorTrap::Describe() const
{
    if (! failed)
        return {};
    return "X error " + std::to_string (errorCode) + " (request " + std::to_string (requestCode) + "." + std::to_string (minorCode) + ")";
}

} // namespace platform

#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform
{
/** While it lives, X errors of one display connection are caught and kept
    (the first of them) instead of going to the process's handler, so a
    request that fails becomes a failure its caller can report. Errors of
    other connections go on to the handler that was there before. One trap
    at a time, on the thread that uses the display. */
class XErrorTrap
{
public:
    explicit XErrorTrap (Display* display);
    ~XErrorTrap();

    XErrorTrap (const XErrorTrap&) = delete;
    XErrorTrap& operator= (const XErrorTrap&) = delete;

    /** Waits for the server to answer every request sent so far; true when none of them failed. */
    bool Check();
    /** The first error caught, as "X error CODE (request MAJOR.MINOR)"; empty when none. */
    std::string Describe() const;

private:
    static int Handle (Display* display, XErrorEvent* event);

    Display* display;
    XErrorHandler previous;
    bool failed = false;
    unsigned char errorCode = 0, requestCode = 0, minorCode = 0;
};

} // namespace platform

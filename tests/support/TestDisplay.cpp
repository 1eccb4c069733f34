/*
 * Sends made-up key strokes to X11 windows and keeps X errors from ending the test process. Both
 * entry points look Xlib up at run time with dlopen and dlsym, and give false when DISPLAY is
 * unset. The key sender opens and closes a connection of its own in each call, while the error
 * handler is installed once and then serves the whole process.
 */
#include "TestDisplay.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace vexel_test
{
namespace
{
// Only the leading fields of Xlib's error event, which are all this reads.
struct XErrorEventHead
{
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};

using ErrorHandler = int (*) (void*, XErrorEventHead*);
using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

// Takes the place of Xlib's default handler, which prints the error and exits. Xlib ignores the
// value returned here.
int ReportError (void*, XErrorEventHead* event)
{
    // Said once: the same few requests fail every time a window opens.
    static bool said = false;
    if (event != nullptr && ! said)
        std::fprintf (stderr, "test display: X error %d (request %d.%d) ignored, and any after it\n", event->errorCode,
                      event->requestCode, event->minorCode);
    said = true;
    return 0;
}
} // namespace

bool SendKeyToWindow (void* nativeWindow, unsigned long keySymbol)
{
    // Xlib is reached as the toolkit reaches it, without linking it.
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr || std::getenv ("DISPLAY") == nullptr)
        return false;
    const auto open = reinterpret_cast<Display* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
    const auto keycodeOf = reinterpret_cast<KeyCode (*) (Display*, KeySym)> (dlsym (x11, "XKeysymToKeycode"));
    const auto send = reinterpret_cast<Status (*) (Display*, Window, Bool, long, XEvent*)> (dlsym (x11, "XSendEvent"));
    const auto flush = reinterpret_cast<int (*) (Display*)> (dlsym (x11, "XFlush"));
    const auto close = reinterpret_cast<int (*) (Display*)> (dlsym (x11, "XCloseDisplay"));
    if (open == nullptr || keycodeOf == nullptr || send == nullptr || flush == nullptr || close == nullptr)
        return false;
    Display* display = open (nullptr);
    if (display == nullptr)
        return false;
    const Window window = (Window) reinterpret_cast<uintptr_t> (nativeWindow);
    bool sent = true;
    for (const int type : { KeyPress, KeyRelease })
    {
        XEvent event {};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.time = CurrentTime;
        event.xkey.keycode = keycodeOf (display, (KeySym) keySymbol);
        event.xkey.same_screen = True;
        // XSendEvent gives zero only when the event can't be put into wire form, so true doesn't
        // prove that the window acted on the key. `sent` stands last in the condition so that the
        // release still goes out after a failed press.
        sent = send (display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event) != 0 && sent;
    }
    flush (display);
    close (display);
    return sent;
}

bool PrepareTestDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;
    // The static initialiser runs once, so later calls repeat the first result without installing
    // the handler again.
    static const bool installed = [] {
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        auto set = x11 != nullptr ? reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")) : nullptr;
        if (set != nullptr)
            set (&ReportError);
        return set != nullptr;
    }();
    return installed;
}

} // namespace vexel_test

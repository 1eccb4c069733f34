/*
 * Creates and manages a top-level X window to hold a plug-in's editor. The constructor leaves it
 * unmapped but known to the server, and Show maps it and waits. Width and height record what the
 * host last asked for, which is how Configured tells a user's resize from the host's own.
 */
#include "EditorWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace vexel_host
{
namespace
{
// Bounds the wait in Show, so a server or window manager that never maps the window cannot hang
// the host.
constexpr auto showTimeout = std::chrono::seconds (2);
} // namespace

EditorWindow::EditorWindow (platform::XDisplay* x, const std::string& title, int left, int top, int w, int h)
    : display (x), width (w), height (h)
{
    const int screen = DefaultScreen (display);
    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel (display, screen);
    // Show depends on this mask: without it the server would not send the MapNotify it waits for.
    attributes.event_mask = StructureNotifyMask;
    window = XCreateWindow (display, RootWindow (display, screen), left, top, (unsigned) w, (unsigned) h, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWEventMask, &attributes);

    XStoreName (display, window, title.c_str());
    const Atom utf8 = XInternAtom (display, "UTF8_STRING", False);
    XChangeProperty (display, window, XInternAtom (display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (title.data()), (int) title.size());
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so an
    // int here would be read past its end.
    const long pid = (long) getpid();
    XChangeProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&pid), 1);
    XClassHint classHint { const_cast<char*> ("vexel-host"), const_cast<char*> ("Vexel-host") };
    XSetClassHint (display, window, &classHint);
    // Placed where the host puts it, not where a window manager would.
    XSizeHints hints {};
    hints.flags = PPosition | PSize;
    hints.x = left;
    hints.y = top;
    hints.width = w;
    hints.height = h;
    XSetWMNormalHints (display, window, &hints);

    protocolsAtom = XInternAtom (display, "WM_PROTOCOLS", False);
    deleteAtom = XInternAtom (display, "WM_DELETE_WINDOW", False);
    Atom deleteWindow = deleteAtom;
    // Announces that the host handles closing itself, so the window manager sends a message,
    // recognised by IsCloseRequest, instead of cutting the connection.
    XSetWMProtocols (display, window, &deleteWindow, 1);
    // The plug-in makes its own window inside this one through a connection
    // of its own: the server must have made this one first.
    XSync (display, False);
}

EditorWindow::~EditorWindow()
{
    // X destroys subwindows along with their parent, so an editor still inside goes too.
    XDestroyWindow (display, window);
    XSync (display, False);
}

void EditorWindow::Show()
{
    XMapRaised (display, window);
    XSync (display, False);
    const auto until = std::chrono::steady_clock::now() + showTimeout;
    for (XEvent event; std::chrono::steady_clock::now() < until;)
    {
        // Takes only this window's MapNotify off the queue; other events stay for whoever reads
        // them next.
        if (XCheckTypedWindowEvent (display, window, MapNotify, &event))
            return;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void EditorWindow::MoveTo (int x, int y)
{
    XMoveWindow (display, window, x, y);
    XFlush (display);
}

void EditorWindow::Resize (int newWidth, int newHeight)
{
    // X refuses a zero width or height, and an unchanged size needs no request.
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return;
    // Recorded before the request goes out, so the server's report of this size compares equal in
    // Configured.
    width = newWidth;
    height = newHeight;
    XResizeWindow (display, window, (unsigned) width, (unsigned) height);
    XFlush (display);
}

bool EditorWindow::Configured (int newWidth, int newHeight)
{
    // Only compares and stores nothing: after 800 by 600 was set, a report of 900 by 600 is true
    // each time until Resize takes it over.
    return newWidth != width || newHeight != height;
}

bool EditorWindow::IsCloseRequest (unsigned long messageType, long firstWord) const noexcept
{
    return messageType == protocolsAtom && (unsigned long) firstWord == deleteAtom;
}

} // namespace vexel_host

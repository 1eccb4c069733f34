/*
 * Plays pointer, button and key input into an X display and reads its screen back, over one
 * connection that is opened in the constructor and closed in the destructor. The public input
 * methods queue their requests and finish with Sync, so the server has processed them on return.
 * Since a press acts wherever the pointer is, MoveTo has to come before Press. Pointer and key
 * input needs XTest as well as a display, while Focus, IsShown and Capture need the display alone.
 */
#include "XServerInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdlib>

namespace platform
{
struct XServerInput::Connection
{
    Display* display = nullptr;
    bool hasXTest = false;
};

XServerInput::XServerInput() : connection (std::make_unique<Connection>())
{
    // XOpenDisplay with a null name reads this same variable, so without it the attempt is skipped
    // and the display stays null.
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    connection->display = XOpenDisplay (nullptr);
    if (connection->display == nullptr)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // The four outputs are required by the call but not used. The connection stays open when XTest
    // is absent, because Focus, IsShown and Capture still work through it.
    connection->hasXTest = XTestQueryExtension (connection->display, &event, &error, &major, &minor) != 0;
}

XServerInput::~XServerInput()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool XServerInput::IsValid() const noexcept
{
    return connection->display != nullptr && connection->hasXTest;
}

void XServerInput::MoveTo (juce::Point<int> point)
{
    if (! IsValid())
        return;
    XTestFakeMotionEvent (connection->display, DefaultScreen (connection->display), point.x, point.y, CurrentTime);
    Sync();
}

void XServerInput::FocusWindowUnderPointer()
{
    Display* display = connection->display;
    const Window root = DefaultRootWindow (display);
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // Asked about the root, XQueryPointer puts the root's direct child under the pointer in child,
    // which is the top-level window there, or 0 over the bare background.
    if (XQueryPointer (display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask) && child != 0)
    {
        XWindowAttributes attributes {};
        // The server answers XSetInputFocus on a window that is not viewable with a BadMatch
        // error, so the state is checked first.
        if (XGetWindowAttributes (display, child, &attributes) && attributes.map_state == IsViewable)
        {
            XRaiseWindow (display, child);
            XSetInputFocus (display, child, RevertToParent, CurrentTime);
        }
    }
}

void XServerInput::Press (int button)
{
    if (! IsValid())
        return;
    // Wheel notches arrive as buttons 4 and 5, and those leave focus and stacking as they are.
    if (button <= 3)
        FocusWindowUnderPointer();
    XTestFakeButtonEvent (connection->display, (unsigned int) button, True, CurrentTime);
    Sync();
}

void XServerInput::Release (int button)
{
    if (! IsValid())
        return;
    XTestFakeButtonEvent (connection->display, (unsigned int) button, False, CurrentTime);
    Sync();
}

bool XServerInput::Key (const juce::String& keyName, bool shift, bool ctrl, bool alt)
{
    if (! IsValid())
        return false;
    Display* display = connection->display;
    const KeySym symbol = XStringToKeysym (keyName.toRawUTF8());
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode (display, symbol) : 0;
    // Covers both a name X does not know and a symbol that no key of the current keymap produces,
    // before anything has been pressed.
    if (code == 0)
        return false;
    const KeySym modifiers[] = { shift ? (KeySym) XK_Shift_L : NoSymbol, ctrl ? (KeySym) XK_Control_L : NoSymbol,
                                 alt ? (KeySym) XK_Alt_L : NoSymbol };
    for (const KeySym modifier : modifiers)
        if (modifier != NoSymbol)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, modifier), True, CurrentTime);
    // The key goes down and up while the modifiers are held, so both of its events carry their
    // state.
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    for (const KeySym modifier : modifiers)
        if (modifier != NoSymbol)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, modifier), False, CurrentTime);
    Sync();
    return true;
}

void XServerInput::Focus (void* nativeWindow)
{
    if (connection->display == nullptr || nativeWindow == nullptr)
        return;
    // The pointer's value is itself the window id and is never dereferenced.
    const auto window = (Window) reinterpret_cast<uintptr_t> (nativeWindow);
    XRaiseWindow (connection->display, window);
    XSetInputFocus (connection->display, window, RevertToParent, CurrentTime);
    Sync();
}

bool XServerInput::IsShown (void* nativeWindow)
{
    if (connection->display == nullptr || nativeWindow == nullptr)
        return false;
    XWindowAttributes attributes {};
    const auto window = (Window) reinterpret_cast<uintptr_t> (nativeWindow);
    return XGetWindowAttributes (connection->display, window, &attributes) && attributes.map_state == IsViewable;
}

void XServerInput::Sync()
{
    if (connection->display != nullptr)
        XSync (connection->display, False);
}

juce::Image XServerInput::Capture (juce::Rectangle<int> area)
{
    if (connection->display == nullptr)
        return {};
    Display* display = connection->display;
    const int screen = DefaultScreen (display);
    // XGetImage fails for a rectangle that reaches past the screen. An area with x = -10 and width
    // 50 becomes x = 0 and width 40, so the picture can be smaller than the area asked for and
    // starts at the clipped corner.
    const juce::Rectangle<int> bounds = area.getIntersection ({ 0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen) });
    if (bounds.isEmpty())
        return {};
    XImage* image = XGetImage (display, DefaultRootWindow (display), bounds.getX(), bounds.getY(), (unsigned int) bounds.getWidth(),
                               (unsigned int) bounds.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    juce::Image picture (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < bounds.getHeight(); ++y)
            for (int x = 0; x < bounds.getWidth(); ++x)
            {
                const unsigned long pixel = XGetPixel (image, x, y);
                // Scales one colour field to 0..255 by its own maximum. With mask 0xF800 the shift
                // is 11 and the maximum 31, so a field of 16 gives 16 * 255 / 31 = 131. A zero
                // mask has to leave early, as the shift loop would find no set bit to stop at.
                const auto channel = [pixel] (unsigned long mask) {
                    if (mask == 0)
                        return (juce::uint8) 0;
                    int shift = 0;
                    while (((mask >> shift) & 1) == 0)
                        ++shift;
                    const unsigned long maximum = mask >> shift;
                    return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
                };
                pixels.setPixelColour (x, y, juce::Colour (channel (image->red_mask), channel (image->green_mask), channel (image->blue_mask)));
            }
    }
    XDestroyImage (image);
    return picture;
}

} // namespace platform

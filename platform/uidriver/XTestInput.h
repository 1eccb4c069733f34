#pragma once

#include "UiCommand.h"

#include "XTypes.h"

#include <functional>
#include <string>

namespace platform
{
/** Makes a user's pointer and key actions through the X server's XTEST
    extension, so that they reach a program as a user's do: through the
    server, to whatever window is under the pointer or has the focus. */
class XTestInput
{
public:
    /** A drag moves the pointer this many pixels at most between two settles. */
    static constexpr int dragStepPixels = 5;

    /** Run between the steps of an action: the program under test takes in
        what the server has sent it so far. */
    using Settle = std::function<void()>;

    explicit XTestInput (XDisplay* display) noexcept : display (display) {}

    /** Performs a click, double-click, drag, wheel or key command; the
        points are `window`'s (from its top-left corner). False with the
        reason; whatever was pressed is let go again. */
    bool Perform (const UiCommand& command, XWindowId window, const Settle& settle, std::string& error);

private:
    /** The point on the screen; false when it is off the screen or the window is gone. */
    bool ToScreen (XWindowId window, UiPoint point, UiPoint& screen, std::string& error);
    bool KeyCodeOf (const char* keyName, unsigned& code, bool& needsShift, std::string& error);
    /** Presses (or lets go of) the modifier keys in `modifiers`. */
    bool Modifiers (unsigned modifiers, bool press, std::string& error);
    void MoveTo (UiPoint screen);
    void Button (int button, bool press);

    XDisplay* display;
};

} // namespace platform

/*
 * Carries out one UiCommand as a timed series of XTest events. Perform first converts the
 * command's window points to screen points, then sends motion, button and key events, calling the
 * settle function between steps so the program can react to each. Key names, including those of
 * the modifiers, are resolved through the display's current keymap. Error traps are confined to
 * the point conversion and are gone before the first event is sent.
 */
#include "XTestInput.h"

#include "XErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace platform
{
namespace
{
constexpr int wheelUpButton = 4;
constexpr int wheelDownButton = 5;

// Shift goes down last: with shift held, the Alt key of a usual keymap is Meta.
const struct
{
    UiCommand::Modifier modifier;
    const char* keyName;
} modifierKeys[] = { { UiCommand::alt, "Alt_L" }, { UiCommand::ctrl, "Control_L" }, { UiCommand::shift, "Shift_L" } };
} // namespace

bool XTestInput::ToScreen (Window window, UiPoint point, UiPoint& screen, std::string& error)
{
    XErrorTrap trap (display);
    Window child = 0;
    const Window root = DefaultRootWindow (display);
    // A vanished window shows up as an X error, which the trap turns into a plain failure here.
    if (! XTranslateCoordinates (display, window, root, point.x, point.y, &screen.x, &screen.y, &child) || ! trap.Check())
    {
        error = "the window is gone";
        return false;
    }
    const int screenNumber = DefaultScreen (display);
    // Valid positions run from 0 to the size minus one, so on a screen 1920 wide x = 1919 passes
    // and 1920 fails.
    if (screen.x < 0 || screen.y < 0 || screen.x >= DisplayWidth (display, screenNumber) || screen.y >= DisplayHeight (display, screenNumber))
    {
        error = std::to_string (point.x) + " " + std::to_string (point.y) + " is off the screen (at " + std::to_string (screen.x) + " "
              + std::to_string (screen.y) + ")";
        return false;
    }
    return true;
}

bool XTestInput::KeyCodeOf (const char* keyName, unsigned& code, bool& needsShift, std::string& error)
{
    const KeySym symbol = XStringToKeysym (keyName);
    code = symbol != NoSymbol ? XKeysymToKeycode (display, symbol) : 0;
    if (code == 0)
    {
        error = std::string ("no key of the display's keyboard makes '") + keyName + "'";
        return false;
    }
    // A symbol on the shifted level of its key ("A", "exclam") needs the shift key too.
    needsShift = XkbKeycodeToKeysym (display, (KeyCode) code, 0, 0) != symbol && XkbKeycodeToKeysym (display, (KeyCode) code, 0, 1) == symbol;
    return true;
}

bool XTestInput::Modifiers (unsigned modifiers, bool press, std::string& error)
{
    // Let go of in the reverse order.
    const int count = (int) std::size (modifierKeys);
    for (int i = 0; i < count; ++i)
    {
        // With three keys, i = 0 picks index 0 (alt) on a press and index 2 (shift) on a release.
        const auto& key = modifierKeys[press ? i : count - 1 - i];
        if ((modifiers & key.modifier) == 0)
            continue;
        unsigned code = 0;
        bool shifted = false;
        if (! KeyCodeOf (key.keyName, code, shifted, error))
            return false;
        XTestFakeKeyEvent (display, code, press ? True : False, 0);
    }
    return true;
}

void XTestInput::MoveTo (UiPoint screen)
{
    // The last argument is a delay in milliseconds, and 0 has the server act at once. The request
    // only sits in Xlib's buffer until a flush.
    XTestFakeMotionEvent (display, DefaultScreen (display), screen.x, screen.y, 0);
}

void XTestInput::Button (int button, bool press)
{
    XTestFakeButtonEvent (display, (unsigned) button, press ? True : False, 0);
}

bool XTestInput::Perform (const UiCommand& command, Window window, const Settle& settle, std::string& error)
{
    using Kind = UiCommand::Kind;
    const auto step = [&] {
        // Without the flush the events could still be in the client's buffer while settle waits
        // for the program to react. An empty settle is allowed and skipped, since calling it would
        // throw.
        XFlush (display);
        if (settle)
            settle();
    };

    // Every point is converted before any input goes out, so a point off the screen fails the
    // command with nothing pressed. The positions then stay fixed, even if the window moves during
    // the action.
    std::vector<UiPoint> path;
    for (const auto& point : command.path)
    {
        UiPoint screen;
        if (! ToScreen (window, point, screen, error))
            return false;
        path.push_back (screen);
    }

    // No error trap is held across the settles: the program under test may
    // set the process's X error handler meanwhile.
    const int button = (int) command.button;
    bool done = true;
    switch (command.kind)
    {
        case Kind::click:
            MoveTo (path.front());
            step();
            if (! Modifiers (command.modifiers, true, error))
                return false;
            Button (button, true);
            step();
            Button (button, false);
            // The modifiers outlast the button, so the release event carries them just as the
            // press did.
            Modifiers (command.modifiers, false, error);
            step();
            break;

        case Kind::doubleClick:
            MoveTo (path.front());
            step();
            // Whatever time the settles take counts towards the interval in which the program must
            // see both clicks.
            for (int n = 0; n < 2; ++n)
            {
                Button (button, true);
                step();
                Button (button, false);
                step();
            }
            break;

        case Kind::drag:
        {
            MoveTo (path.front());
            step();
            Button (button, true);
            step();
            // The modifiers go down after the button, so the press itself is seen without them and
            // the motion with them. If this fails, the motion is skipped but the button is still
            // released below.
            done = Modifiers (command.modifiers, true, error);
            for (size_t segment = 1; done && segment < path.size(); ++segment)
            {
                const UiPoint from = path[segment - 1], to = path[segment];
                const int distance = std::max (std::abs (to.x - from.x), std::abs (to.y - from.y));
                // Rounds up over the longer axis: a distance of 12 gives (12 + 4) / 5 = 3 steps of
                // 4 pixels. The minimum of 1 makes a segment of no length still send one motion.
                const int steps = std::max (1, (distance + dragStepPixels - 1) / dragStepPixels);
                for (int k = 1; k <= steps; ++k)
                {
                    // Each position is computed from the segment's start, so rounding does not add
                    // up and k = steps lands exactly on its end.
                    const UiPoint at { from.x + (int) std::lround ((to.x - from.x) * (double) k / steps),
                                       from.y + (int) std::lround ((to.y - from.y) * (double) k / steps) };
                    MoveTo (at);
                    step();
                }
            }
            Button (button, false);
            // A separate string keeps the reason of an earlier failure in error from being
            // overwritten.
            std::string ignored;
            Modifiers (command.modifiers, false, ignored);
            step();
            break;
        }

        case Kind::wheel:
        {
            MoveTo (path.front());
            step();
            const int wheel = command.wheelSteps > 0 ? wheelUpButton : wheelDownButton;
            // A count of -3 sends three notches of button 5, and 0 only moves the pointer.
            for (int n = 0; n < std::abs (command.wheelSteps); ++n)
            {
                Button (wheel, true);
                Button (wheel, false);
                step();
            }
            break;
        }

        case Kind::key:
        {
            unsigned code = 0;
            bool needsShift = false;
            if (! KeyCodeOf (command.key.c_str(), code, needsShift, error))
                return false;
            // A key name such as "A" brings its own shift, and the OR keeps shift from being
            // pressed twice when the command asks for it too.
            const unsigned held = command.modifiers | (needsShift ? (unsigned) UiCommand::shift : 0u);
            if (! Modifiers (held, true, error))
                return false;
            XTestFakeKeyEvent (display, code, True, 0);
            step();
            XTestFakeKeyEvent (display, code, False, 0);
            Modifiers (held, false, error);
            step();
            break;
        }

        case Kind::screenshot:
            error = "a screenshot is no input";
            return false;
    }
    return done;
}

} // namespace platform

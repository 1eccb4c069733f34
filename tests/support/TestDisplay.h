#pragma once

namespace vexel_test
{
/** Whether the tests have a display for windows. Under Xvfb no window manager
    runs, so the toolkit's window-manager properties fail with X errors; as a
    host does, the tests then report such errors instead of letting Xlib end
    the process. Call before a test opens its first window. */
bool PrepareTestDisplay();

/** Presses and lets go of a key (an X key symbol) in a window of the display,
    as the X server hands a user's key to it: a key press and a key release
    event sent to the window. False when there is no display to send to. */
bool SendKeyToWindow (void* nativeWindow, unsigned long keySymbol);

/** The X key symbol of Escape. */
inline constexpr unsigned long escapeKeySymbol = 0xff1b;

} // namespace vexel_test

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace platform
{
/** Input and pictures through the X server, as a user's hands and eyes meet
    a program: pointer moves, button presses and key presses made with the
    XTest extension (so the server hands them to whichever window lies under
    the pointer, as it would a real mouse's), and the screen read back with
    XGetImage. Points are in the root window's coordinates. Like a window
    manager, a press first gives the input focus to the top-level window
    under the pointer, so a display without one behaves as a desktop does.

    It opens a connection of its own to $DISPLAY; without a display or
    without XTest it is not valid and does nothing. */
class XServerInput
{
public:
    XServerInput();
    ~XServerInput();

    XServerInput (const XServerInput&) = delete;
    XServerInput& operator= (const XServerInput&) = delete;

    bool IsValid() const noexcept;

    void MoveTo (juce::Point<int> point);
    /** Button 1 (left), 2 (middle), 3 (right), 4 and 5 (the wheel). */
    void Press (int button);
    void Release (int button);
    /** A key by its X name ("Escape", "Return", "a"); false when X has no such key. */
    bool Key (const juce::String& keyName, bool shift, bool ctrl, bool alt);
    /** Sends everything queued to the server and waits until it has handled it. */
    void Sync();

    /** Gives a shown window the input focus, as a window manager gives it a
        window that has just been mapped. */
    void Focus (void* nativeWindow);

    /** Whether the X server shows the window (a toolkit window's native handle). */
    bool IsShown (void* nativeWindow);

    /** The screen's pixels in `area` (clipped to the screen); invalid without a display. */
    juce::Image Capture (juce::Rectangle<int> area);

private:
    struct Connection;
    void FocusWindowUnderPointer();

    std::unique_ptr<Connection> connection;
};

} // namespace platform

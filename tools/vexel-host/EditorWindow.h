#pragma once

#include "platform/uidriver/XTypes.h"

#include <string>

namespace vexel_host
{
/** One slot's window on the X display: a top-level window of the host's
    own, into which the plug-in's view puts its editor, sized as the editor
    is. Its user may resize it (the window manager's frame, or any client)
    or ask to close it. Main thread. */
class EditorWindow
{
public:
    /** Made hidden, of the given size, at the given place on the screen. */
    EditorWindow (platform::XDisplay* display, const std::string& title, int x, int y, int width, int height);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    platform::XWindowId GetId() const noexcept { return window; }
    int GetWidth() const noexcept { return width; }
    int GetHeight() const noexcept { return height; }

    /** Shows it and waits, a moment at most, until the server has. */
    void Show();
    void MoveTo (int x, int y);
    /** The host gives the window a size (the editor's). */
    void Resize (int newWidth, int newHeight);
    /** The server reports the window's size: true when it is another than
        the host gave it, which is a resize by its user. */
    bool Configured (int newWidth, int newHeight);

    /** Whether a client message to the window is its user asking to close it. */
    bool IsCloseRequest (unsigned long messageType, long firstWord) const noexcept;

private:
    platform::XDisplay* display;
    platform::XWindowId window = 0;
    unsigned long protocolsAtom = 0, deleteAtom = 0;
    int width, height;
};

} // namespace vexel_host

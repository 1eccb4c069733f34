#pragma once

namespace NORVELL_VEXEL
{
/** Brings the toolkit's windows up to date with the window system, as a
    host that drives the editor needs before it looks at it: every event the
    X server holds for the toolkit is taken in and handled, posted messages
    run, pending repaints are painted at once, and the painting is pushed to
    the server, a few times over so that what one step starts (a repaint
    after a message, a message after a click) is done too. Message thread. */
class ToolkitWindowSettler
{
public:
    /** Settles for about `milliseconds`, and twice at least. Nothing without a display. */
    static void Settle (int milliseconds);

    ToolkitWindowSettler() = delete;
};

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The on-screen jog wheel's decisions: the step it shows for the engine's
    jog position, the steps a vertical drag turns it by, and when a click
    pushes and releases the wheel's button (parameter 3791). */
class JogWheelLogic
{
public:
    static constexpr int steps = 23;
    static constexpr int dragThreshold = 10;
    static constexpr int movedThreshold = 3;

    /** The shown step of a jog position or tune offset: its integer part
        modulo 23, negative values wrapping (-1 gives 22). */
    static int StepOf (float value) noexcept;
    /** The wheel's slider value of a step. */
    static double ValueOfStep (int step) noexcept { return (double) step / (double) steps; }
    /** The step a slider value shows. */
    static int StepOfValue (double value) noexcept { return (int) (value * steps + 0.5); }
    /** The push is sent in jog modes 0 to 3 (parameter 3801). */
    static bool PushesInMode (float jogMode) noexcept;

    /** A press: remembers y; true when the push is written. */
    bool Press (int y, float jogMode) noexcept;
    /** A drag to y (the press at `startY`): -1 one step down, +1 up, 0 none. */
    int Drag (int y, int startY) noexcept;
    /** A release without Shift: true when the release (3791 = 0) is written.
        The button is released after a drag as after a click, in the same
        modes it is pushed in, so the engine never keeps it held. */
    bool Release() noexcept;

    bool Moved() const noexcept { return moved; }

private:
    int lastY = 0;
    bool moved = false;
    bool pushed = false;
};

} // namespace NORVELL_VEXEL

/*
 * Turns jog positions and mouse movement into wheel steps; Press starts a gesture, Drag reports
 * its steps and Release ends it.
 */
#include "JogWheelLogic.h"

#include <cmath>
#include <cstdlib>

namespace NORVELL_VEXEL
{
namespace
{
int ClampStep (int n) noexcept { return n < 0 ? 0 : (n >= JogWheelLogic::steps ? JogWheelLogic::steps - 1 : n); }
} // namespace

int JogWheelLogic::StepOf (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    // Through doubles: a huge value must not overflow an integer.
    double n = std::fmod (std::trunc ((double) value), (double) steps);
    // fmod keeps the sign of its input, so -1 stays -1 here and becomes 22.
    if (n < 0.0)
        n += steps;
    return ClampStep ((int) n);
}

bool JogWheelLogic::PushesInMode (float jogMode) noexcept
{
    const int mode = (int) jogMode;
    return mode >= 0 && mode <= 3;
}

bool JogWheelLogic::Press (int y, float jogMode) noexcept
{
    lastY = y;
    moved = false;
    pushed = PushesInMode (jogMode);
    return pushed;
}

int JogWheelLogic::Drag (int y, int startY) noexcept
{
    if (std::abs (y - startY) > movedThreshold)
        moved = true;
    if (y > lastY + dragThreshold)
    {
        // The reference moves only when a step is given, so slow movement adds up: from y 100, y
        // 111 gives one step and the next needs y 122. A long jump still gives one step.
        lastY = y;
        return -1;
    }
    if (y < lastY - dragThreshold)
    {
        lastY = y;
        return 1;
    }
    return 0;
}

bool JogWheelLogic::Release() noexcept
{
    // Copied before the reset, so a second Release without a new Press returns false.
    const bool release = pushed;
    pushed = false;
    moved = false;
    return release;
}

} // namespace NORVELL_VEXEL

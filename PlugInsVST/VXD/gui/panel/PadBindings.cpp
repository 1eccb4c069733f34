/*
 * Converts between parameter values, tracks, pad columns and mouse heights, and picks a pad's look
 * from the mode and its track's state, all without stored state.
 */
#include "PadBindings.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
int PadBindings::DrumOf (float selectedDrumValue) noexcept
{
    // Held within an int's range first: a value from outside may be anything.
    const double drum = std::clamp ((double) selectedDrumValue * 15.0 + 0.5, -1.0e6, 1.0e6);
    // The clamp lets NaN through, so it is caught here, before the cast; infinities have already
    // become 1.0e6 or -1.0e6. The result is not limited to 0..15.
    return std::isfinite (drum) ? (int) drum : 0;
}

int PadBindings::ColumnOf (int track, bool firstBank) noexcept
{
    const int column = track - (firstBank ? 0 : padCount);
    return column >= 0 && column < padCount ? column : -1;
}

int PadBindings::Velocity (int height, float y) noexcept
{
    const float span = (float) (height - 30);
    if (span <= 0.0f)
        return 127;
    // On a pad 80 high the span is 50, so y = 40 gives 0.5 and velocity 63.
    const float v = std::clamp ((span - (y - 15.0f)) / span, 0.0f, 1.0f);
    return (int) (v * 127.0f);
}

PadBindings::PadLook PadBindings::Look (int mode, bool muted, bool soloed, bool anySolo, bool selected) noexcept
{
    switch (mode)
    {
        case mute: return { muted, true, true };
        case solo: return { soloed, true, true };
        case select: return { selected, true, true };
        default: break;
    }
    // A track's own solo wins over its mute.
    if ((muted || anySolo) && ! soloed)
        return { false, false, false };
    return { false, true, true };
}

} // namespace NORVELL_VEXEL

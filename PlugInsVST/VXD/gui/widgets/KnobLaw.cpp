/*
 * Maps slider positions to parameter values and back through a power curve, and turns values into
 * strip frames and thumb positions.
 */
#include "KnobLaw.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
double KnobLaw::ToNormalised (double x, double minimum, double maximum) const noexcept
{
    if (s == linearShape)
        return maximum * x;
    const double span = maximum - minimum;
    if (span == 0.0)
        return 0.0;
    const double position = (x - minimum) / span;
    // With shape 2 over 0 to 10, x = 5 is position 0.5 and gives 0.25; positions at or below the
    // minimum never reach pow.
    return position <= 0.0 ? 0.0 : std::pow (position, s);
}

double KnobLaw::FromNormalised (double p, double minimum, double maximum) const noexcept
{
    if (s == linearShape)
        return p;
    // This is p to the power 1/s; the logarithm needs p above 0.
    const double q = p > 0.0 ? std::exp (std::log (p) / s) : p;
    return minimum + (maximum - minimum) * q;
}

int KnobLaw::FrameForValue (double value, double maximum, int frameCount) noexcept
{
    if (frameCount <= 1)
        return 0;
    const float top = maximum == 0.0 ? 1.0f : (float) maximum;
    const float frame = (float) (frameCount - 1) * (float) value / top;
    // A value outside the range (or not a number) shows the nearest end frame.
    if (! (frame >= 0.0f))
        return 0;
    return std::min ((int) frame, frameCount - 1);
}

int KnobLaw::ThumbTop (int height, double proportion, int pictureHeight) noexcept
{
    // For height 140, proportion 0.5 and a picture of 20: 100 * 0.5 + 20 - 10 = 60.
    return (int) ((double) (height - 2 * thumbEndMargin) * (1.0 - proportion) + thumbEndMargin
                  - (double) pictureHeight * 0.5);
}

} // namespace NORVELL_VEXEL

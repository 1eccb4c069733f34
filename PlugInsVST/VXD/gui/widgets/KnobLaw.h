#pragma once

namespace NORVELL_VEXEL
{
/** The laws between a knob's position and its parameter: the shape exponent
    s (the parameter value is the position to the power s), the film strip
    frame a position shows and where a fader thumb sits. Plain arithmetic,
    shared by every knob and fader. */
class KnobLaw
{
public:
    static constexpr double linearShape = 1.0;

    explicit KnobLaw (double shape = linearShape) noexcept : s (shape) {}

    double GetShape() const noexcept { return s; }
    void SetShape (double shape) noexcept { s = shape; }

    /** The parameter value of position x of a slider ranging minimum..maximum:
        maximum x for s = 1, else ((x - minimum) / (maximum - minimum))^s. */
    double ToNormalised (double x, double minimum, double maximum) const noexcept;
    /** The position of parameter value p: p for s = 1, else
        minimum + (maximum - minimum) p^(1/s) (p itself for p <= 0). */
    double FromNormalised (double p, double minimum, double maximum) const noexcept;

    /** The frame of a strip of `frameCount` frames for `value` of a slider
        whose maximum is `maximum` (0 taken as 1): the truncation of
        (frameCount - 1) value / maximum, kept within the strip. */
    static int FrameForValue (double value, double maximum, int frameCount) noexcept;

    /** The top of a fader thumb picture of `pictureHeight` on a fader of
        `height` at proportion p of its length: its centre runs from 20 pixels
        above the bottom (0) to 20 pixels below the top (1). */
    static int ThumbTop (int height, double proportion, int pictureHeight) noexcept;
    static constexpr int thumbEndMargin = 20;

private:
    double s;
};

} // namespace NORVELL_VEXEL

/*
 * Checks the arithmetic that turns a control's value into what it draws, without creating a
 * component. Static functions pick a film strip frame and a fader thumb's top edge, while a law
 * object holding a shape exponent converts between knob position and parameter value in both
 * directions. The results depend on the arguments and that exponent alone, so the tests share no
 * state.
 */
#include "VXD/gui/widgets/KnobLaw.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace NORVELL_VEXEL;

TEST (KnobLaw, AFilmStripFrameIsTheTruncatedShareOfTheLastFrame)
{
    // The share is scaled by frames - 1 and its fraction dropped: 0.51 of a 24-frame strip gives
    // 0.51 * 23 = 11.73, so frame 11. Rounding instead would show the last of 65 frames already at
    // 0.999.
    const struct
    {
        double value, maximum;
        int frames, frame;
    } cases[] = {
        { 1.0, 1.0, 65, 64 },  { 0.999, 1.0, 65, 63 }, { 0.0, 1.0, 65, 0 },   { 0.5, 1.0, 65, 32 },
        { 0.5, 0.0, 65, 32 },  // a maximum of 0 counts as 1
        { 2.0, 1.0, 65, 64 },  { -0.5, 1.0, 65, 0 }, { std::nan (""), 1.0, 65, 0 }, // kept inside the strip
        { 0.7, 1.0, 1, 0 },    { 0.51, 1.0, 24, 11 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (KnobLaw::FrameForValue (c.value, c.maximum, c.frames), c.frame) << c.value << " of " << c.maximum;
}

TEST (KnobLaw, AShapeOfOneIsTheIdentityAndAnotherRoundTrips)
{
    const KnobLaw linear;
    for (const double p : { 0.0, 0.099, 0.5, 1.0 })
    {
        EXPECT_DOUBLE_EQ (linear.ToNormalised (p, 0.0, 1.0), p);
        EXPECT_DOUBLE_EQ (linear.FromNormalised (p, 0.0, 1.0), p);
    }

    const KnobLaw shaped (0.3);
    // A parameter value of 0.5 puts the knob at 0.5^(1/0.3), about 0.099, and 0.099 writes about 0.5.
    EXPECT_NEAR (shaped.FromNormalised (0.5, 0.0, 1.0), std::pow (0.5, 1.0 / 0.3), 1e-12);
    EXPECT_NEAR (shaped.FromNormalised (0.5, 0.0, 1.0), 0.099, 0.0005);
    EXPECT_NEAR (shaped.ToNormalised (0.099, 0.0, 1.0), 0.5, 0.001);
    for (const double p : { 0.01, 0.25, 0.5, 0.9, 1.0 })
        EXPECT_NEAR (shaped.ToNormalised (shaped.FromNormalised (p, 0.0, 1.0), 0.0, 1.0), p, 1e-12);
    EXPECT_EQ (shaped.FromNormalised (0.0, 0.0, 1.0), 0.0);
    EXPECT_EQ (shaped.FromNormalised (-0.2, 0.0, 1.0), -0.2) << "nothing to take a root of";
    EXPECT_EQ (shaped.ToNormalised (0.0, 0.0, 1.0), 0.0);
    EXPECT_EQ (shaped.ToNormalised (0.5, 1.0, 1.0), 0.0) << "an empty range, no division";
}

TEST (KnobLaw, AFaderThumbRunsTwentyPixelsInsideEitherEnd)
{
    // A fader 200 pixels high at the minimum draws a 20-pixel thumb from y = 170 to 190.
    EXPECT_EQ (KnobLaw::ThumbTop (200, 0.0, 20), 170);
    EXPECT_EQ (KnobLaw::ThumbTop (200, 1.0, 20), 10);
    EXPECT_EQ (KnobLaw::ThumbTop (200, 0.5, 20), 90);
    // The thumb's centre is what stays 20 pixels from the end: 114 - 20 - 38 / 2 = 75.
    EXPECT_EQ (KnobLaw::ThumbTop (114, 0.0, 38), 75);
}

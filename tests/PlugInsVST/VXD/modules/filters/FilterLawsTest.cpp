/*
 * Checks the filters' scalar math against hand-computed values: the table-driven soft clip, the
 * truncated exponential series, and the laws that turn a normalised control into a cutoff in Hz or
 * a scaled resonance. The functions are called directly, with no module or engine around them, so
 * a failure here points at a formula or table, not at block processing. Expected numbers are table
 * points, midpoints between two points, or the closed formula itself.
 */
#include "VXD/modules/filters/FilterCutoffLaws.h"
#include "VXD/modules/filters/LadderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace NORVELL_VEXEL;

TEST (LadderMath, TanhSoftClipFollowsItsTableOfTanh)
{
    // Table point i holds tanh(i / 10) and is read at |10 x|, so the clip is tanh(x).
    EXPECT_FLOAT_EQ (TanhSoftClip (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (TanhSoftClip (0.1f), 0.099668f);
    EXPECT_FLOAT_EQ (TanhSoftClip (1.0f), 0.761594f);
    EXPECT_FLOAT_EQ (TanhSoftClip (-1.0f), -0.761594f);
    // Position 1.5 lies halfway between points 1 and 2, so linear interpolation gives 0.1485215.
    EXPECT_NEAR (TanhSoftClip (0.15f), 0.5f * (0.099668f + 0.197375f), 1e-6f);
    // From 4.9 on it holds just below the last point.
    EXPECT_NEAR (TanhSoftClip (4.9f), 0.999889f, 1e-6f);
    EXPECT_NEAR (TanhSoftClip (100.0f), 0.999889f, 1e-6f);
    EXPECT_NEAR (TanhSoftClip (-1e30f), -0.999889f, 1e-6f);
    EXPECT_FLOAT_EQ (TanhSoftClip (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // The tolerance leaves room for the straight lines between points, which miss tanh by up to
    // about 0.001 where it curves most.
    for (float x = -6.0f; x <= 6.0f; x += 0.0137f)
        EXPECT_NEAR (TanhSoftClip (x), std::tanh (x), 2e-3f) << x;
}

TEST (LadderMath, TanhSoftClipIsOddToTheBitAndGivesPlusZeroForZerosAndNaN)
{
    // The filters' output bits rest on it: a negative drive gives exactly the
    // negated value, and both zeros and a NaN give +0 (never -0).
    const auto bits = [] (float x) {
        // Comparing bit patterns tells -0 from +0, which a float comparison treats as equal.
        uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    };
    // Multiplying steps cover tiny inputs as densely as large ones, up to and past the end of the
    // table.
    for (float x = 1e-7f; x < 8.0f; x *= 1.0007f)
    {
        EXPECT_EQ (bits (TanhSoftClip (-x)), bits (-TanhSoftClip (x))) << x;
        EXPECT_GT (TanhSoftClip (x), 0.0f) << x;
    }
    for (float x : { 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (bits (TanhSoftClip (x)), bits (0.0f)) << x;
    EXPECT_EQ (bits (TanhSoftClip (-std::numeric_limits<float>::infinity())), bits (-TanhSoftClip (1e30f)));
}

TEST (LadderMath, EulerSeries5)
{
    EXPECT_FLOAT_EQ (EulerSeries5 (0.0f), 1.0f);
    // The sum is 2.716667, not e (2.718282), so the tight tolerance proves the series stops at the
    // fifth power.
    EXPECT_NEAR (EulerSeries5 (1.0f), 1.0f + 1.0f + 0.5f + 1.0f / 6.0f + 1.0f / 24.0f + 1.0f / 120.0f, 1e-6f);
    EXPECT_NEAR (EulerSeries5 (-2.0f), 1.0f - 2.0f + 2.0f - 8.0f / 6.0f + 16.0f / 24.0f - 32.0f / 120.0f, 1e-6f);
    // For small x the first dropped term, x^6 / 720, is about 1e-6 at -0.3, so exp itself can
    // serve as reference.
    for (float x : { -0.3f, -0.05f, 0.01f, 0.2f })
        EXPECT_NEAR (EulerSeries5 (x), std::exp (x), 1e-5f) << x;
}

TEST (FilterCutoffLaws, ModelAndTypeChooseTheTable)
{
    struct Case { int model; int type; float x; float hz; };
    // The first row reads halfway between 8.3 and 8.8, giving 8.55.
    const Case cases[] {
        { 1, 0, 0.05f, 8.55f },    // cutoff A
        { 0, 3, 1.0f, 17070.0f },  // model 0 also uses cutoff A
        { 9, 0, 0.0f, 8.3f },
        { 2, 0, 1.0f, 16050.0f },  // cutoff B
        { 2, 0, 0.0f, 13.9f },
        { 3, 0, 1.0f, 30000.0f },  // stereo table
        { 7, 0, 1.0f, 23050.0f },  // cutoff C
        { 7, 1, 0.0f, 13.9f },
        { 7, 6, 1.0f, 2914.0f },   // cutoff D
        { 7, 6, 0.5f, 1263.0f },
        { 7, 2, 0.5f, 0.0f },
        { 7, 5, 0.5f, 0.0f },
    };
    // The tolerance scales with the expected value, so the 0 Hz rows must match exactly.
    for (const Case& c : cases)
        EXPECT_NEAR (FilterCutoffLaws::FilterCutoff (c.model, c.type, c.x), c.hz, c.hz * 1e-6f)
            << "model " << c.model << " type " << c.type << " x " << c.x;

    // Type 4 of model 7 has no table: it rises exponentially from 5 Hz to about 550 Hz.
    for (float x : { 0.0f, 0.3f, 1.0f })
        EXPECT_NEAR (FilterCutoffLaws::FilterCutoff (7, 4, x), 5.0 * std::pow (1.059, 82.0 * x), 5e-6 * 5.0 * std::pow (1.059, 82.0 * x));
}

TEST (FilterCutoffLaws, StereoLaws)
{
    EXPECT_FLOAT_EQ (FilterCutoffLaws::StereoFilterCutoff (0.0f), 20.0f);
    EXPECT_FLOAT_EQ (FilterCutoffLaws::StereoFilterCutoff (0.05f), 35.0f);
    EXPECT_FLOAT_EQ (FilterCutoffLaws::StereoFilterCutoff (1.0f), 30000.0f);
    const std::pair<int, float> factors[] { { 0, 2.45f }, { 1, 2.5f }, { 2, 2.45f }, { 3, 2.1f }, { 4, 2.45f }, { 5, 2.1f } };
    for (const auto& [type, factor] : factors)
        EXPECT_FLOAT_EQ (FilterCutoffLaws::StereoFilterResonance (type, 0.4f), 0.4f * factor) << type;

    float pair[2] {};
    FilterCutoffLaws::DualStereoFilterCutoffs (0.0f, 1.0f, pair);
    EXPECT_FLOAT_EQ (pair[0], 20.0f);
    EXPECT_FLOAT_EQ (pair[1], 30000.0f);
    // Arguments come as type and resonance for each side: 0.5 * 2.5 = 1.25 and 0.5 * 2.1 = 1.05.
    // The call overwrites the cutoffs in pair.
    FilterCutoffLaws::DualStereoFilterResonances (1, 0.5f, 3, 0.5f, pair);
    EXPECT_FLOAT_EQ (pair[0], 1.25f);
    EXPECT_FLOAT_EQ (pair[1], 1.05f);
}

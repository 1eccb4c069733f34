/*
 * Checks the numeric laws that turn control positions or raw integers into parameter values, and
 * the inverse lookup that turns a curve value back into a position. Most expectations are fixed
 * numbers, backed by round trips through a curve and its inverse and by comparisons on both sides
 * of a joint. Out-of-range and NaN inputs are covered where a function defines a result for them.
 */
#include "VXD/modules/curves/ParameterCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
// NaN fails every ordered comparison, so the order of a function's range checks decides which end
// it falls to.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST (ParameterCurves, OctaveCurveGoldenValues)
{
    EXPECT_FLOAT_EQ (CurveOctave15 (1.0f), 13600.0f);
    EXPECT_NEAR (CurveOctave15 (13.0f / 14.0f), 6800.0f, 0.01f);
    // Position 0.5 is point 7 of 0 to 14, seven halvings below the top: 13600 / 128 = 106.25.
    // Point 0 breaks the halving pattern and is exactly 0.
    EXPECT_FLOAT_EQ (CurveOctave15 (0.5f), 106.25f);
    EXPECT_FLOAT_EQ (CurveOctave15 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (CurveOctave15 (1.0f / 14.0f), 13600.0f * 0.00012207031f);
    // Half-way between points 13 (0.5) and 14 (1).
    EXPECT_NEAR (CurveOctave15 (13.5f / 14.0f), 13600.0f * 0.75f, 0.01f);
    EXPECT_FLOAT_EQ (CurveOctave15 (2.0f), 13600.0f);
    EXPECT_FLOAT_EQ (CurveOctave15 (-1.0f), 0.0f);
    EXPECT_FLOAT_EQ (CurveOctave15 (notANumber), 0.0f);
}

TEST (ParameterCurves, GeometricCurveGoldenValues)
{
    EXPECT_FLOAT_EQ (CurveGeometric15 (1.0f / 14.0f), 0.005138231f);
    EXPECT_FLOAT_EQ (CurveGeometric15 (2.0f / 14.0f), 0.0070734662f);
    EXPECT_FLOAT_EQ (CurveGeometric15 (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (CurveGeometric15 (5.0f), 1.0f);
    EXPECT_FLOAT_EQ (CurveGeometric15 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (CurveGeometric15 (-0.5f), 0.0f);
    // Points 1 and 3 to 14 are 1.5^(i - 14) as stored (to about 1e-4); point 2
    // is the stored exception.
    for (int i = 1; i <= 14; ++i)
    {
        // The plain formula would give about 0.0077 for point 2, so regenerating the table from it
        // would change the curve there.
        const double expected = i == 2 ? 0.0070734662 : std::pow (1.5, i - 14);
        EXPECT_NEAR (ParameterCurveTables::geometricCurve[(size_t) i], expected, expected * 2e-4) << i;
    }
}

TEST (ParameterCurves, InverseGeometricCurveRoundTripsEveryPoint)
{
    for (int i = 0; i < ParameterCurveTables::curvePoints; ++i)
    {
        const float point = ParameterCurveTables::geometricCurve[(size_t) i];
        // Looking up a stored point must return its own index over 14, even though it borders two
        // segments.
        EXPECT_NEAR (InverseCurveGeometric15 (point), (float) i / 14.0f, 1e-6f) << "point " << i;
        EXPECT_NEAR (CurveGeometric15 (InverseCurveGeometric15 (point)), point, 1e-6f) << "point " << i;
    }
    // And from positions between the points back to the position.
    for (float x : { 0.03f, 0.25f, 0.5f, 0.77f, 0.99f })
        EXPECT_NEAR (InverseCurveGeometric15 (CurveGeometric15 (x)), x, 1e-5f) << x;

    EXPECT_NEAR (InverseCurveGeometric15 (0.4444445f), 12.0f / 14.0f, 1e-6f);
    EXPECT_FLOAT_EQ (InverseCurveGeometric15 (2.0f), 1.0f);
    EXPECT_FLOAT_EQ (InverseCurveGeometric15 (-1.0f), 0.0f);
    // Unlike the forward curve, which gives 0 for NaN, the inverse returns -1, a value outside the
    // 0 to 1 range of positions.
    EXPECT_FLOAT_EQ (InverseCurveGeometric15 (notANumber), -1.0f) << "no segment for a value that compares false";
}

TEST (ParameterCurves, InverseCurveOverAnyTable)
{
    // Three points make two segments, each worth 0.5 of the result. The value 30 is half-way
    // through the second one, so it gives (1 + 0.5) / 2 = 0.75. A null table or fewer than two
    // points gives -1.
    const float table[] { 10.0f, 20.0f, 40.0f };
    EXPECT_FLOAT_EQ (InverseCurve (15.0f, table, 3), 0.25f);
    EXPECT_FLOAT_EQ (InverseCurve (30.0f, table, 3), 0.75f);
    EXPECT_FLOAT_EQ (InverseCurve (20.0f, table, 3), 0.5f);
    EXPECT_FLOAT_EQ (InverseCurve (5.0f, table, 3), 0.0f);
    EXPECT_FLOAT_EQ (InverseCurve (40.0f, table, 3), 1.0f);
    EXPECT_FLOAT_EQ (InverseCurve (15.0f, nullptr, 3), -1.0f);
    EXPECT_FLOAT_EQ (InverseCurve (15.0f, table, 1), -1.0f);
}

TEST (ParameterCurves, MixerGainLawIsContinuousAtItsJoints)
{
    const std::pair<float, float> points[] { { 0.0f, -100.0f }, { 0.05f, -80.0f }, { 0.5f, -12.0f },
                                             { 0.75f, 0.0f },   { 1.0f, 12.0f } };
    for (const auto& [x, db] : points)
        EXPECT_NEAR (MixerGainToDecibels (x), db, 1e-3f) << x;
    // The value just below each joint comes from the lower piece, so a mismatch between pieces
    // would show as a jump. From 0.5 to 1 the expected points lie on one slope of 48 dB per unit,
    // so 0.75 needs no joint check.
    for (float joint : { 0.05f, 0.5f })
        EXPECT_NEAR (MixerGainToDecibels (std::nextafter (joint, 0.0f)), MixerGainToDecibels (joint), 1e-3f) << joint;
}

TEST (ParameterCurves, PowIntByRepeatedSquaring)
{
    struct Case { float base; int exponent; float result; };
    // The smallest int has no positive counterpart in int, so negating it as an int would
    // overflow; base 1 keeps its expected result exact.
    const Case cases[] { { 2.0f, 0, 1.0f },    { 2.0f, 1, 2.0f },   { 2.0f, 10, 1024.0f }, { 3.0f, 5, 243.0f },
                         { 2.0f, -2, 0.25f }, { -2.0f, 3, -8.0f }, { 0.5f, -3, 8.0f },    { 0.0f, 0, 1.0f },
                         { 1.0f, std::numeric_limits<int>::min(), 1.0f } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ (PowInt (c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
}

TEST (ParameterCurves, TableLookupInterpolatesAndHoldsTheEnds)
{
    const float table[] { 8.3f, 8.8f, 15.5f };
    EXPECT_FLOAT_EQ (TableLookup (0.25f, table, 3), 8.55f);
    // Position 0.75 scales to 1.5 over two segments, half-way from 8.8 to 15.5, which is 12.15.
    EXPECT_FLOAT_EQ (TableLookup (0.75f, table, 3), 12.15f);
    EXPECT_FLOAT_EQ (TableLookup (1.0f, table, 3), 15.5f);
    EXPECT_FLOAT_EQ (TableLookup (7.0f, table, 3), 15.5f);
    EXPECT_FLOAT_EQ (TableLookup (-0.1f, table, 3), 8.3f);
    EXPECT_FLOAT_EQ (TableLookup (notANumber, table, 3), 8.3f);
    // Just below 1 the lookup still interpolates in the last segment, so it must meet the held end
    // value without a step.
    EXPECT_FLOAT_EQ (TableLookup (std::nextafter (1.0f, 0.0f), table, 3), 15.5f);
}

TEST (ParameterCurves, ParamEqGainLaws)
{
    struct Case { int raw; float db; };
    // The two halves have different slopes around the centre 8128: 20 dB below it and 10 dB above.
    // So 4064 gives -10 dB, but 12192 gives only 5 dB.
    const Case cases[] { { 0, -20.0f }, { 4064, -10.0f }, { 8128, 0.0f }, { 12192, 5.0f }, { 16256, 10.0f } };
    for (const Case& c : cases)
    {
        EXPECT_NEAR (ParamEqGainToDecibels (c.raw), c.db, 1e-5f) << c.raw;
        EXPECT_NEAR (ParamEqGainToLinear (c.raw), std::pow (10.0f, c.db / 20.0f), 1e-6f) << c.raw;
    }
}

TEST (ParameterCurves, SpringMassLawSpansZeroToATenth)
{
    EXPECT_FLOAT_EQ (SpringMassExpLaw (0), 0.0f);
    EXPECT_NEAR (SpringMassExpLaw (16256), 0.1f, 1e-7f);
    // The midpoint is about 3.16e-11, so the tolerance has to be far tighter than the one at full
    // scale; 1e-7 would accept 0 here.
    EXPECT_NEAR (SpringMassExpLaw (8128), std::pow (10.0, 9.5) * 1e-20, 1e-13);
}

TEST (ParameterCurves, ClampsOfCountsAndSwitches)
{
    // Only the low 16 bits count, read as signed, before the clamp to 0 to 4: 0x10002 becomes 2,
    // and 0xffff becomes -1 and then 0.
    const std::pair<int, int> poles[] { { 0, 0 }, { 3, 3 }, { 4, 4 }, { 5, 4 }, { -1, 0 }, { 0x10002, 2 },
                                        { 0xffff, 0 }, { 0x7fff, 4 } };
    for (const auto& [value, clamped] : poles)
        EXPECT_EQ (ClampPoleCount (value), clamped) << value;
    // Negative values give 0, so this is a clamp to 0 and 1 and not a test for non-zero.
    const std::pair<int, int> switches[] { { -5, 0 }, { 0, 0 }, { 1, 1 }, { 2, 1 }, { 16256, 1 } };
    for (const auto& [value, clamped] : switches)
        EXPECT_EQ (ClampToBoolean (value), clamped) << value;
}

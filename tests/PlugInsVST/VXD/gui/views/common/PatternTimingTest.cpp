/*
 * Checks the timing values of a pattern header. FromBytes turns four raw numbers into a
 * PatternTiming whose fields are in range, and the step, bar and beat queries build on those
 * fields. The first test feeds it bad headers; the second compares the queries with counts worked
 * out by hand.
 */
#include "VXD/gui/views/common/PatternTiming.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

// The header bytes come from stored files: each one is made safe before it
// indexes the resolution table or divides.
TEST (PatternTimingTest, HeaderBytesOutsideTheirRangesAreMadeSafe)
{
    struct Case
    {
        int resolution, length, numerator, denominator;
        int wantResolution, wantLength, wantNumerator, wantDenominator;
    };
    const Case cases[] = {
        { 5, 16, 4, 4, 5, 16, 4, 4 },       // as stored
        { 11, 16, 4, 4, 10, 16, 4, 4 },     // past the table: the finest resolution
        { 255, 16, 4, 4, 10, 16, 4, 4 },
        { -1, 16, 4, 4, 0, 16, 4, 4 },
        { 5, 0, 4, 4, 5, 1, 4, 4 },         // a length is 1 to 64
        { 5, 200, 4, 4, 5, 64, 4, 4 },
        { 5, 16, 0, 0, 5, 16, 1, 1 },       // no signature divides by zero
    };
    for (const Case& c : cases)
    {
        const PatternTiming t = PatternTiming::FromBytes (c.resolution, c.length, c.numerator, c.denominator);
        SCOPED_TRACE (testing::Message() << c.resolution << " " << c.length << " " << c.numerator << "/" << c.denominator);
        EXPECT_EQ (t.resolution, c.wantResolution);
        EXPECT_EQ (t.length, c.wantLength);
        EXPECT_EQ (t.numerator, c.wantNumerator);
        EXPECT_EQ (t.denominator, c.wantDenominator);
        // A numerator left at 0 would give a bar of no steps, so the result has to be above zero
        // and not merely finite.
        EXPECT_GT (t.StepsPerBar(), 0.0f);
        EXPECT_GT (t.StepsPerWholeNote(), 0);
    }
}

TEST (PatternTimingTest, ResolutionsGiveTheirStepsAndBeatsFollowTheSignature)
{
    const int wholeNotes[] = { 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 128 };
    for (int r = 0; r <= 10; ++r)
        EXPECT_EQ (PatternTiming::StepsPerWholeNote (r), wholeNotes[r]) << r;

    const PatternTiming fourFour = PatternTiming::FromBytes (5, 64, 4, 4);
    // Resolution 5 has 16 steps to the whole note, so a 6/8 bar has 16 * 6 / 8 = 12 steps and its
    // beat 16 / 8 = 2.
    const PatternTiming sixEight = PatternTiming::FromBytes (5, 64, 6, 8);
    EXPECT_FLOAT_EQ (fourFour.StepsPerBar(), 16.0f);
    EXPECT_FLOAT_EQ (sixEight.StepsPerBar(), 12.0f);
    // Both bars hold a whole number of beats, so the plain modulo stays right across bar lines.
    for (int s = 0; s < 64; ++s)
    {
        EXPECT_EQ (fourFour.IsBeatStart (s), s % 4 == 0) << s;
        EXPECT_EQ (sixEight.IsBeatStart (s), s % 2 == 0) << s;
    }
}

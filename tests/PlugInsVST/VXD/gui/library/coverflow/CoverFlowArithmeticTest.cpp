// The cover flow's arithmetic apart from any drawing: how visible each cover
// is around the animated position, where the standard row places a cover,
// the easing and the bump of the animation, the quad's aspect, and the hits
// read back from a selection pass.

#include "VXD/gui/library/coverflow/CoverFlowGeometry.h"
#include "VXD/gui/library/coverflow/CoverFlowHits.h"
#include "VXD/gui/library/coverflow/CoverFlowMotion.h"
#include "VXD/gui/library/coverflow/CoverFlowPluginOriginal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// The expected alphas below are worked out for this pair, which the standard row reports too.
constexpr int before = 6;
constexpr int after = 12;

float Alpha (int index, float position)
{
    return CoverFlowGeometry::VisibilityAlpha (index, position, before, after);
}
} // namespace

TEST (CoverFlowGeometryTest, AtARestingPositionTheTwelveCoversAfterItAreOpaqueAndTheThirteenthHidden)
{
    // The window's two ends are not alike: the cover 12 after the position is already hidden,
    // while the one 6 before it is still opaque. At rest on 0 that leaves covers -6 to 11, 18 in
    // all.
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ (Alpha (i, 0.0f), 1.0f) << i;
    EXPECT_FLOAT_EQ (Alpha (12, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (Alpha (-6, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (Alpha (-7, 0.0f), 0.0f);
}

TEST (CoverFlowGeometryTest, BetweenTwoCoversTheEndsOfTheWindowFadeByTheFraction)
{
    // Cover 0 lies 6.5 behind and cover 18 lies 11.5 ahead, so each is half out of the window.
    // Between 6 and 7 one fades out as the other fades in: at 6.25 they have 0.75 and 0.25, which
    // add up to one.
    EXPECT_FLOAT_EQ (Alpha (0, 6.5f), 0.5f);
    for (int i = 1; i < 18; ++i)
        EXPECT_FLOAT_EQ (Alpha (i, 6.5f), 1.0f) << i;
    EXPECT_FLOAT_EQ (Alpha (18, 6.5f), 0.5f);
    EXPECT_FLOAT_EQ (Alpha (19, 6.5f), 0.0f);
    EXPECT_NEAR (Alpha (0, 6.25f), 0.75f, 1e-6);
    EXPECT_NEAR (Alpha (18, 6.25f), 0.25f, 1e-6);
}

TEST (CoverFlowGeometryTest, AQuadFitsTheTwoByTwoSquareKeepingThePicturesAspect)
{
    struct Case
    {
        int w, h;
        float width, height;
    };
    // The longer side takes the full 2 and the shorter is scaled to it, so 300 by 100 gives a
    // height of 2 * 100 / 300. A width of zero has no aspect and gets the whole square.
    for (const Case c : { Case { 100, 100, 2.0f, 2.0f }, Case { 200, 100, 2.0f, 1.0f }, Case { 100, 200, 1.0f, 2.0f },
                          Case { 300, 100, 2.0f, 2.0f / 3.0f }, Case { 0, 100, 2.0f, 2.0f } })
    {
        const auto size = CoverFlowGeometry::FitQuad (c.w, c.h);
        EXPECT_FLOAT_EQ (size.width, c.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (size.height, c.height) << c.w << "x" << c.h;
    }
}

TEST (CoverFlowPlacementTest, TheCurrentCoverFacesTheViewerInFrontAndTheOthersStandTurnedAside)
{
    const CoverFlowPluginOriginal row;
    EXPECT_EQ (row.GetCoversBefore(), 6);
    EXPECT_EQ (row.GetCoversAfter(), 12);

    const CoverPlacement front = row.Place (false, 0.0f, 0, 0, 0);
    EXPECT_FLOAT_EQ (front.x, 0.12f);
    EXPECT_FLOAT_EQ (front.y, 0.05f);
    EXPECT_FLOAT_EQ (front.z, -3.5f);
    EXPECT_FLOAT_EQ (front.angleDegrees, 0.0f);
    EXPECT_FLOAT_EQ (front.bumpZ, 0.0f);

    // Two covers away the sine still takes 1, not 2: the turn stops growing one cover from the
    // front, at about 80 degrees, while x goes on by 1 / 2.8 per cover beyond a gap of 1.
    const CoverPlacement right = row.Place (false, 0.0f, 2, 0, 0);
    EXPECT_FLOAT_EQ (right.x, 2.0f / 2.8f + 1.0f);
    EXPECT_FLOAT_EQ (right.z, -5.0f);
    EXPECT_NEAR (right.angleDegrees, -95.0f * std::sin (1.0f), 1e-4);

    const CoverPlacement left = row.Place (true, 0.0f, -1, 0, 0);
    EXPECT_FLOAT_EQ (left.x, -1.0f / 2.8f - 1.0f);
    EXPECT_FLOAT_EQ (left.y, -0.05f);
    EXPECT_NEAR (left.angleDegrees, 95.0f * std::sin (1.0f), 1e-4);

    // Half way to the next cover, the current one is turned by half a radian's sine.
    const CoverPlacement moving = row.Place (false, 0.5f, 0, 0, 0);
    // The offset is -0.5, so the cover turns the same way as the one at -1, by about 45.5 degrees,
    // and has drawn back from -3.5 to -4.5.
    EXPECT_FLOAT_EQ (moving.z, -6.0f + 2.5f - 1.0f);
    EXPECT_NEAR (moving.angleDegrees, 95.0f * std::sin (0.5f), 1e-4);
}

TEST (CoverFlowPlacementTest, ABumpPushesOnlyTheCurrentCoverForwardAndBack)
{
    const CoverFlowPluginOriginal row;
    struct Case
    {
        int bump;
        float z;
    };
    // The push rises as bump / 50 up to 50 and falls as (100 - bump) / 50 after it, so 25 and 75
    // both give 0.5. Cover 4 gets none even at the peak, since the bump belongs to cover 3.
    for (const Case c : { Case { 0, 0.0f }, Case { 5, 0.1f }, Case { 25, 0.5f }, Case { 50, 1.0f }, Case { 75, 0.5f }, Case { 100, 0.0f } })
        EXPECT_NEAR (row.Place (false, 3.0f, 3, 3, c.bump).bumpZ, c.z, 1e-6) << c.bump;
    EXPECT_FLOAT_EQ (row.Place (false, 3.0f, 4, 3, 50).bumpZ, 0.0f);
}

TEST (CoverFlowMotionTest, ThePositionEasesByAFifteenthOfTheDistanceAndSnapsWhenClose)
{
    CoverFlowMotion motion;
    motion.target = 3;
    motion.Step (100.0);
    EXPECT_FLOAT_EQ (motion.position, 3.0f / 15.0f);
    // A step within 5 ms of the last one does not move.
    motion.Step (104.0);
    EXPECT_FLOAT_EQ (motion.position, 3.0f / 15.0f);
    double now = 104.0;
    int steps = 0;
    while (motion.position != 3.0f && steps < 1000)
    {
        // The expected position follows from the one before the step. Starting 2.8 away and losing
        // a fifteenth each time, the distance needs some 115 steps to fall under 0.001, where the
        // snap replaces the formula.
        const float before = motion.position;
        now += 20.0;
        motion.Step (now);
        const float diff = 3.0f - before;
        if (std::fabs (diff) > 0.001f)
            EXPECT_FLOAT_EQ (motion.position, before + diff / 15.0f);
        ++steps;
    }
    EXPECT_EQ (motion.position, 3.0f) << "snapped exactly";
    EXPECT_LT (steps, 1000);
    EXPECT_TRUE (motion.IsAtRest());
}

TEST (CoverFlowMotionTest, ABumpCountsFromFiveToAHundredInStepsOfFiveThenStops)
{
    CoverFlowMotion motion;
    motion.bump = CoverFlowMotion::bumpStart;
    EXPECT_FALSE (motion.IsAtRest());
    std::vector<int> seen;
    double now = 0.0;
    for (int i = 0; i < 30 && motion.bump != 0; ++i)
    {
        // 16 ms is beyond the 5 ms within which a step is ignored, so each pass counts. The values
        // 10 to 100 take 19 steps and the return to 0 one more, within the 30 allowed.
        now += 16.0;
        motion.Step (now);
        seen.push_back (motion.bump);
    }
    std::vector<int> expected;
    for (int b = 10; b <= 100; b += 5)
        expected.push_back (b);
    expected.push_back (0);
    EXPECT_EQ (seen, expected);
    EXPECT_TRUE (motion.IsAtRest());
}

TEST (CoverFlowMotionTest, TheLoopSleepsTheRestOfItsPeriodBetweenTenAndAHundredMilliseconds)
{
    CoverFlowMotion motion;
    EXPECT_EQ (motion.SleepMs(), 20);
    motion.target = 5;
    motion.Step (1000.0);
    EXPECT_EQ (motion.SleepMs(), 20) << "a step at the paint leaves the whole period";
    // One step took the position to 5 / 15, which truncates to 0. With target and position both 0
    // nothing is left to move, and the wait drops to its lower bound.
    motion.target = (int) motion.position;
    motion.position = (float) motion.target;
    motion.Step (1050.0);
    EXPECT_EQ (motion.SleepMs(), 10) << "resting: the last step lies far back";
}

TEST (CoverFlowHitsTest, TheNearestCoverIsTheLastHitAndDamagedRecordsAreDropped)
{
    // A smaller depth is nearer. The records arrive as covers 4, 2, 7 and are sorted from far to
    // near as 4, 7, 2.
    const uint32_t far = 0xC0000000u, near = 0x40000000u, middle = 0x80000000u;
    // Records: names, min depth, max depth, name.
    const std::vector<uint32_t> buffer = { 1, far, far, 4, 1, near, near, 2, 1, middle, middle, 7 };
    CoverFlowHits hits;
    hits.Collect (buffer.data(), (int) buffer.size(), 3);
    ASSERT_EQ (hits.Get().size(), 3u);
    EXPECT_EQ (hits.Get()[0].index, 4);
    EXPECT_EQ (hits.Get()[1].index, 7);
    EXPECT_EQ (hits.Nearest(), 2);

    hits.Collect (buffer.data(), (int) buffer.size(), 0);
    EXPECT_TRUE (hits.IsEmpty());
    EXPECT_EQ (hits.Nearest(), -1);

    // A count beyond the buffer, a record claiming more names than remain, an overflow.
    hits.Collect (buffer.data(), 6, 3);
    // Six words hold one whole record of four and half of the next, so the count of 3 does not
    // decide.
    EXPECT_EQ (hits.Get().size(), 1u);
    // The second record claims 9 names with one word left, so only the first is kept.
    const std::vector<uint32_t> lying = { 1, far, far, 4, 9, near, near, 2 };
    hits.Collect (lying.data(), (int) lying.size(), 2);
    EXPECT_EQ (hits.Get().size(), 1u);
    // OpenGL returns -1 when the selection buffer overflowed; the whole records in the buffer
    // still count.
    hits.Collect (buffer.data(), (int) buffer.size(), -1);
    EXPECT_EQ (hits.Get().size(), 3u);
    hits.Collect (nullptr, 0, 3);
    EXPECT_TRUE (hits.IsEmpty());
}

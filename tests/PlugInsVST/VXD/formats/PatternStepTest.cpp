/*
 * Checks one pattern step by itself: its byte layout, the accepted lane values, the lane mask and
 * the different ways of clearing it. The tests start from a step reset over garbage, change a few
 * fields and call one operation. SetValue and the mask are independent until Validate derives the
 * mask from the values, so tests either call Validate or set the mask by hand.
 */
#include "VXD/formats/PatternStep.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
// The 0x5A fill makes every byte that Reset forgets show up as a difference, also in the
// whole-step memcmp checks below.
PatternStep DefaultStep()
{
    PatternStep step;
    std::memset (&step, 0x5A, sizeof (step));
    step.Reset();
    return step;
}

bool BitSet (uint64_t mask, int bit) { return (mask >> bit) & 1; }
} // namespace

TEST (PatternStep, ResetWritesTheDefaultBytes)
{
    const PatternStep step = DefaultStep();
    const auto* bytes = reinterpret_cast<const uint8_t*> (&step);
    EXPECT_EQ (bytes[0], 0);   // velocity
    EXPECT_EQ (bytes[1], 0);   // accent
    EXPECT_EQ (bytes[2], 128); // shift on the grid
    EXPECT_EQ (bytes[3], 0);   // repeat
    for (int i = 4; i < 12; ++i)
        EXPECT_EQ (bytes[i], 0) << "mask byte " << i;
    // The values follow four single bytes and the 8-byte mask: 36 lanes x 4 sub-steps x 4 bytes =
    // 576, so they run from byte 12 to 588. Each one is -2.0f, the mark for unset.
    for (int i = 12; i < 588; i += 4)
    {
        // -2.0f little-endian
        ASSERT_EQ (bytes[i], 0x00) << i;
        ASSERT_EQ (bytes[i + 1], 0x00) << i;
        ASSERT_EQ (bytes[i + 2], 0x00) << i;
        ASSERT_EQ (bytes[i + 3], 0xC0) << i;
    }
}

TEST (PatternStep, LaneValueValidationKeepsOnlyUnsetZeroAndTheUsableRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in; float out; };
    // Accepted are -2, 0 and the range from 0.00001 to 1 inclusive; anything else becomes -2. The
    // nextafter row takes the smallest float above 1 to show that the upper bound has no
    // tolerance.
    const Case cases[] = {
        { -2.0f, -2.0f }, { 0.0f, 0.0f }, { 0.00001f, 0.00001f }, { 0.5f, 0.5f }, { 1.0f, 1.0f },
        { 0.000005f, -2.0f }, { 1e-30f, -2.0f }, { -0.1f, -2.0f }, { -1.0f, -2.0f }, { 1.5f, -2.0f },
        { std::nextafter (1.0f, 2.0f), -2.0f }, { nan, -2.0f }, { inf, -2.0f }, { -inf, -2.0f },
    };
    for (const auto& c : cases)
    {
        float value = c.in;
        PatternStep::ValidateLaneValue (value);
        EXPECT_EQ (value, c.out) << "input " << c.in;
    }
}

TEST (PatternStep, ValidateRebuildsTheWholeSixtyFourBitMaskFromTheValues)
{
    struct Case { int lane; int subStep; float value; uint64_t expectedMask; };
    // One valid sub-step is enough to set the lane's bit: lane 35 with only sub-step 3 filled
    // gives bit 35. Lanes above 30 would show a shift done in 32 bits.
    const Case cases[] = {
        { 31, 0, 0.5f, uint64_t (1) << 31 },
        { 35, 3, 0.5f, uint64_t (1) << 35 },
        { 0, 1, 0.0f, 1 },            // 0 is a value
        { 3, 2, 1.5f, 0 },            // dropped by validation: no bit
        { 12, 0, 0.000005f, 0 },
    };
    for (const auto& c : cases)
    {
        PatternStep step = DefaultStep();
        step.SetLaneMask (~uint64_t (0)); // stale bits must not survive
        step.SetValue (c.lane, c.subStep, c.value);
        step.Validate (false);
        EXPECT_EQ (step.GetLaneMask(), c.expectedMask) << "lane " << c.lane;
        if (c.expectedMask == 0)
        {
            EXPECT_EQ (step.GetValue (c.lane, c.subStep), -2.0f) << "lane " << c.lane;
        }
    }

    PatternStep empty = DefaultStep();
    empty.SetLaneMask (~uint64_t (0));
    empty.Validate (false);
    EXPECT_EQ (empty.GetLaneMask(), 0u) << "a step that holds nothing keeps no stale bit";
    const PatternStep defaults = DefaultStep();
    EXPECT_EQ (std::memcmp (&empty, &defaults, sizeof (PatternStep)), 0);
}

TEST (PatternStep, PitchFlagLooksAtTheFirstSubStepOfLaneSixOnly)
{
    for (bool flag : { false, true })
    {
        PatternStep step = DefaultStep();
        // Only later sub-steps of lane 6 are filled, so with the flag its bit stays clear although
        // 0.5 is a valid value and is kept.
        step.SetValue (6, 2, 0.5f);
        step.SetValue (6, 3, 1.5f);
        step.SetValue (7, 2, 0.5f);
        step.Validate (flag);

        EXPECT_EQ (BitSet (step.GetLaneMask(), 6), ! flag) << "flag " << flag;
        EXPECT_EQ (step.GetValue (6, 2), 0.5f);
        EXPECT_EQ (step.GetValue (6, 3), flag ? 1.5f : -2.0f) << "with the flag, sub-steps 1-3 of lane 6 are not validated";
        EXPECT_TRUE (BitSet (step.GetLaneMask(), 7)) << "other lanes count every sub-step";
    }

    PatternStep step = DefaultStep();
    // The counterpart: with sub-step 0 filled, the flagged lane does get its bit.
    step.SetValue (6, 0, 0.25f);
    step.Validate (true);
    EXPECT_TRUE (BitSet (step.GetLaneMask(), 6));
}

TEST (PatternStep, ClearLaneTouchesOnlyWhatTheCodeNames)
{
    PatternStep step = DefaultStep();
    step.velocity = 90;
    step.repeat = 3;
    step.shift = 10;
    step.SetValue (18, 1, 0.2f);
    step.SetValue (30, 0, 0.3f);
    step.SetValue (30, 3, 0.4f);
    step.Validate (false);

    step.ClearLane (30);
    EXPECT_TRUE (step.IsLaneUnset (30));
    EXPECT_EQ (step.GetLaneMask(), uint64_t (1) << 18);
    EXPECT_EQ (step.GetValue (18, 1), 0.2f);

    // Codes 0 to 35 name lanes, 36 the repeat and 37 the shift. Others must change nothing, and -1
    // must not be used as an index.
    step.ClearLane (38); // velocity has no clear
    step.ClearLane (39);
    step.ClearLane (-1);
    EXPECT_EQ (step.velocity, 90);
    EXPECT_EQ (step.repeat, 3);
    EXPECT_EQ (step.shift, 10);

    step.ClearLane (36);
    EXPECT_EQ (step.repeat, 0);
    EXPECT_EQ (step.shift, 10);
    // Clearing the shift means 128, the on-grid value, not 0.
    step.ClearLane (37);
    EXPECT_EQ (step.shift, 128);
    EXPECT_EQ (step.GetLaneMask(), uint64_t (1) << 18);
}

TEST (PatternStep, ResetAutomationKeepsTheTrigAndAccent)
{
    PatternStep step = DefaultStep();
    step.velocity = 100;
    step.accent = 1;
    step.repeat = 3;
    step.shift = 10;
    step.SetValue (33, 2, 0.7f);
    // Set by hand because Validate is not called here; ResetAutomation has to clear the mask as
    // well as the value.
    step.SetLaneMask (uint64_t (1) << 33);

    step.ResetAutomation();

    PatternStep expected = DefaultStep();
    expected.velocity = 100;
    expected.accent = 1;
    EXPECT_EQ (std::memcmp (&step, &expected, sizeof (step)), 0);
}

TEST (PatternStep, EmptinessLooksAtVelocityAndAccentOnly)
{
    PatternStep step = DefaultStep();
    step.SetValue (0, 0, 0.5f);
    step.SetLaneMask (1);
    step.repeat = 4;
    step.shift = 3;
    EXPECT_TRUE (step.IsEmpty());

    step.accent = 1;
    EXPECT_FALSE (step.IsEmpty()) << "an accent without a trig is not empty";
    step.accent = 0;
    step.velocity = 1;
    EXPECT_FALSE (step.IsEmpty());
}

TEST (PatternStep, RepairBoundsTheRepeatAndDropsMaskBitsAboveTheLastLane)
{
    struct Case { uint8_t repeat; uint8_t expected; };
    for (const auto& c : { Case { 0, 0 }, Case { 9, 9 }, Case { 10, 9 }, Case { 255, 9 } })
    {
        PatternStep step = DefaultStep();
        step.repeat = c.repeat;
        step.SetLaneMask (~uint64_t (0));
        step.RepairStoredFields();
        EXPECT_EQ (step.repeat, c.expected) << int (c.repeat);
        // The mask keeps bits 0 to 35, one for each lane. Bits without a value survive, as the
        // repair does not look at the values.
        EXPECT_EQ (step.GetLaneMask(), (uint64_t (1) << 36) - 1);
    }
}

// The binding's conversions: host control values and the play position.

#include "VXD/host/HostControlValue.h"
#include "VXD/host/HostPlayPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using NORVELL_VEXEL::HostControlValue;
using NORVELL_VEXEL::HostPlayPosition;

// The scale behind the table is x * 4294967295 - 2147483648, rounded to a whole number with ties
// going to the even one. Inputs outside 0 to 1 stop at the nearer end of the range, and NaN lands
// on the minimum.
TEST (HostControlValue, MapsParametersOntoTheWholeSignedRange)
{
    const struct { float x; int32_t v; } cases[] = {
        { 0.0f, std::numeric_limits<int32_t>::min() },
        { 1.0f, std::numeric_limits<int32_t>::max() },
        { 0.5f, 0 },              // -0.5 rounds to the even neighbour
        { 0.25f, -1073741824 },   // 1073741823.75 - 2147483648 = -1073741824.25
        { 0.75f, 1073741823 },    // 3221225471.25 - 2147483648
        { -0.5f, std::numeric_limits<int32_t>::min() },
        { 2.0f, std::numeric_limits<int32_t>::max() },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int32_t>::min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HostControlValue::FromParameter (c.x), c.v) << c.x;
}

TEST (HostControlValue, ReadsHostValuesBackInDoublePrecision)
{
    EXPECT_EQ (HostControlValue::ToParameter (std::numeric_limits<int32_t>::min()), 0.0f);
    // (0 + 2147483648) / 4294967295 lies slightly above one half, by less than a float can show
    // there, so the exact comparison holds.
    EXPECT_EQ (HostControlValue::ToParameter (0), 0.5f);
    EXPECT_EQ (HostControlValue::ToParameter (std::numeric_limits<int32_t>::max()), 1.0f); // rounds up as a float
    // One integer step is about 2.3e-10, so the tolerance of 1e-7 leaves room for float rounding
    // but not for a wrong scale or offset.
    for (const float x : { 0.0f, 0.1f, 0.25f, 0.5f, 0.333f, 0.9f, 1.0f })
        EXPECT_NEAR (HostControlValue::ToParameter (HostControlValue::FromParameter (x)), x, 1e-7f) << x;
}

TEST (HostPlayPosition, FrameRateCodesGiveKindAndRate)
{
    // Codes 1 and 7 share kind 0, so the kind alone does not identify a rate; the frames per
    // second tell 24 from 23.976. Codes outside 1 to 7 give kind 99 with 24 as the rate.
    const struct { int32_t code; int kind; double fps; } cases[] = {
        { 1, 0, 24.0 }, { 2, 1, 25.0 }, { 3, 2, 29.97002997 }, { 4, 4, 29.97002997 },
        { 5, 3, 30.0 }, { 6, 5, 30.0 }, { 7, 0, 23.976 }, { 0, 99, 24.0 }, { 8, 99, 24.0 }, { -1, 99, 24.0 },
    };
    for (const auto& c : cases)
    {
        const auto rate = HostPlayPosition::FrameRateFromCode (c.code);
        EXPECT_EQ (rate.kind, c.kind) << c.code;
        EXPECT_EQ (rate.framesPerSecond, c.fps) << c.code;
    }
}

TEST (HostPlayPosition, WorksThePositionOutFromTicks)
{
    // Two and a half quarter notes at 90 BPM, 3/4, 48 frames of offset at 23.976 fps.
    const auto fields = HostPlayPosition::Compute (90.0, 3, 4, true, 2400000, 7, 48);
    // A quarter note is 960000 ticks: 2400000 / 960000 = 2.5.
    EXPECT_EQ (fields.ppqPosition, 2.5);
    // 0.0000625 is 60 / 960000, so this is 150 / 90, about 1.667 seconds.
    EXPECT_DOUBLE_EQ (fields.timeInSeconds, 2400000 * 0.0000625 / 90.0);
    EXPECT_DOUBLE_EQ (fields.editOriginTime, 48.0 / 23.976);
    EXPECT_EQ (fields.ppqPositionOfLastBarStart, 0.0);
    EXPECT_TRUE (fields.isPlaying);
    EXPECT_FALSE (fields.isRecording);

    const auto info = HostPlayPosition::ToPositionInfo (fields);
    EXPECT_EQ (*info.getBpm(), 90.0);
    EXPECT_EQ (info.getTimeSignature()->numerator, 3);
    EXPECT_EQ (info.getTimeSignature()->denominator, 4);
    EXPECT_EQ (*info.getPpqPosition(), 2.5);
    // Code 7 has the same kind as code 1, so the conversion must also look at the rate to arrive
    // at fps23976 instead of fps24.
    EXPECT_EQ (info.getFrameRate()->getType(), juce::AudioPlayHead::fps23976);
    EXPECT_TRUE (info.getIsPlaying());

    const struct { int32_t code; juce::AudioPlayHead::FrameRateType type; } kinds[] = {
        { 1, juce::AudioPlayHead::fps24 }, { 2, juce::AudioPlayHead::fps25 }, { 3, juce::AudioPlayHead::fps2997 },
        { 4, juce::AudioPlayHead::fps2997drop }, { 5, juce::AudioPlayHead::fps30 }, { 6, juce::AudioPlayHead::fps30drop },
        { 9, juce::AudioPlayHead::fpsUnknown },
    };
    for (const auto& k : kinds)
    {
        const auto rateInfo = HostPlayPosition::ToPositionInfo (HostPlayPosition::Compute (120.0, 4, 4, false, 0, k.code, 0));
        EXPECT_EQ (rateInfo.getFrameRate()->getType(), k.type) << k.code;
    }

    // One quarter note at tempo 0 would divide 60 by zero; the time must come out as 0, not
    // infinity.
    EXPECT_EQ (HostPlayPosition::Compute (0.0, 4, 4, false, 960000, 1, 0).timeInSeconds, 0.0);
}

} // namespace

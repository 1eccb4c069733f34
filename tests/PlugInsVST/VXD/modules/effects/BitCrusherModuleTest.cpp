/*
 * Drives the bit crusher with constant blocks and checks its two halves apart: how long a value is
 * held and ramped, and how a sample is blended and quantised. The rig writes the two setting
 * words, initialises the effect and renders runs that continue from one another, so a test can
 * follow the hold counter across several calls. HoldLength and Reduce are also called directly for
 * words outside their range.
 */
#include "EffectTestRig.h"

#include "VXD/modules/effects/BitCrusherModule.h"
#include "VXD/modules/effects/BitCrusherWords.h"
#include "VXD/modules/filters/LadderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
struct Crusher : EffectRig<BitCrusherState>
{
    Crusher (int bits, int hold) : EffectRig (BitCrusherModule::kind)
    {
        Values().SetInt (BitCrusherWords::bitDepth, bits);
        Values().SetInt (BitCrusherWords::downsample, hold);
        Init();
    }
    /** The left output of a run of constant blocks. */
    std::vector<float> Constant (float value, int blocks)
    {
        return Render (blocks, [value] (float* l, float* r) { std::fill (l, l + frames, value); std::fill (r, r + frames, value); });
    }
};
} // namespace

TEST (BitCrusherModule, TheHoldLastsEightTimesTheDownsampleAndOneSamples)
{
    // The longest hold in range is 8 * 9 + 1 = 73 samples, which is also what the out-of-range 40
    // below must give.
    for (int hold = 0; hold <= 9; ++hold)
        EXPECT_EQ (BitCrusherModule::HoldLength (hold), 8 * hold + 1) << hold;
    EXPECT_EQ (BitCrusherModule::HoldLength (-3), 1) << "a word below the range holds one sample";
    EXPECT_EQ (BitCrusherModule::HoldLength (40), 73) << "and one above it the longest";
}

TEST (BitCrusherModule, TheOutputRampsToEachHeldValueOneHoldLate)
{
    // Hold 2: a new value every 17 samples, the first at sample 17.
    Crusher crusher (16, 2);
    const std::vector<float> out = crusher.Constant (0.5f, 3);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (out[(size_t) i], 0.0f) << i;
    // Sample 17 is still 0 because the ramp starts from the old value; sample 26 is 0.5 * 9 / 17,
    // about 0.265. The tolerance covers one 16-bit level, 1 / 65544.
    for (int i = 17; i < 34; ++i)
        EXPECT_NEAR (out[(size_t) i], 0.5f * (float) (i - 17) / 17.0f, 2e-5f) << "the ramp toward the held value, sample " << i;
    for (int i = 34; i < 96; ++i)
        EXPECT_NEAR (out[(size_t) i], 0.5f, 2e-5f) << i;
}

TEST (BitCrusherModule, BitsQuantiseTheSoftenedBlendToTwoToTheBitsAndEightLevels)
{
    struct Case { int bits; float in; };
    for (const Case k : { Case { 16, 0.3f }, Case { 16, -0.71f }, Case { 8, 0.3f }, Case { 4, 0.5f }, Case { 1, -0.9f }, Case { 1, 0.05f } })
    {
        SCOPED_TRACE (testing::Message() << k.bits << " bits, " << k.in);
        const float c = (float) k.bits / 16.0f;
        const float levels = std::ldexp (1.0f, k.bits) + 8.0f;
        // Truncation goes toward zero for either sign. At 16 bits c is 1, the soft-clipped term
        // drops out, and 0.3 * 65544 = 19663.2 becomes 19663 / 65544.
        const float expected = std::trunc ((k.in * c + TanhSoftClip (3.0f * k.in) * (1.0f - c) * 0.3f) * levels) / levels;
        // Hold 0: the value of each sample comes out one sample later.
        Crusher crusher (k.bits, 0);
        const std::vector<float> out = crusher.Constant (k.in, 2);
        EXPECT_FLOAT_EQ (out.back(), expected);
        EXPECT_EQ (out.back() * levels, std::trunc (out.back() * levels)) << "a whole number of levels";
        if (k.bits == 16)
        {
            // Truncating drops less than one level, so the error stays under 1 / levels.
            EXPECT_NEAR (out.back(), k.in, 1.0f / levels) << "16 bits keep the clean sample";
        }
    }
    // A word beyond 1..16 quantises as its nearest end.
    EXPECT_EQ (BitCrusherModule::Reduce (0.3f, 40), BitCrusherModule::Reduce (0.3f, 16));
    EXPECT_EQ (BitCrusherModule::Reduce (0.3f, -2), BitCrusherModule::Reduce (0.3f, 1));
}

TEST (BitCrusherModule, SilenceStaysSilentAndTheHoldKeepsItsPlaceThroughIt)
{
    // Hold 9 takes a value every 73 samples (at 73, 146, 219...); three silent
    // blocks (96 samples) pass without work and the step that follows is
    // taken at sample 146 all the same.
    Crusher crusher (16, 9);
    std::vector<float> out = crusher.Constant (0.0f, 3);
    for (float v : out)
        ASSERT_EQ (v, 0.0f);
    const std::vector<float> after = crusher.Constant (0.5f, 3);
    out.insert (out.end(), after.begin(), after.end());
    size_t firstSound = 0;
    while (firstSound < out.size() && out[firstSound] == 0.0f)
        ++firstSound;
    // A counter that paused during the 96 silent samples would take its value at 96 + 73 = 169
    // instead. Sample 146 itself is still 0, being the start of the ramp.
    EXPECT_EQ (firstSound, 147u) << "the ramp from the value taken at sample 146";
}

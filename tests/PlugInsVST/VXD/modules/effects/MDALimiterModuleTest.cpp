/*
 * Feeds constant levels to the limiter and checks where its gain settles, how it recovers and that
 * it stays in range. The words are set before Init, then Constant runs whole blocks whose gain
 * state carries over, so a test can follow a loud stretch with a quiet one. Expected gains come
 * from the closed formulas of the hard and soft knee.
 */
#include "EffectTestRig.h"

#include "VXD/modules/effects/MDALimiterModule.h"
#include "VXD/modules/effects/MDALimiterWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

struct Limiter : EffectRig<MDALimiterState>
{
    Limiter (float threshold, float knee, float attack = 0.15f, float release = 0.5f, float gain = 0.5f)
        : EffectRig (MDALimiterModule::kind)
    {
        Values().SetFloat (MDALimiterWords::threshold, threshold);
        Values().SetFloat (MDALimiterWords::gain, gain);
        Values().SetFloat (MDALimiterWords::attack, attack);
        Values().SetFloat (MDALimiterWords::release, release);
        Values().SetFloat (MDALimiterWords::knee, knee);
        Init();
    }
    // Does not reset the gain, so a second call continues from where the first left it. Afterwards
    // the outputs hold the last block only.
    void Constant (float value, int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            float l[frames], r[frames];
            std::fill (l, l + frames, value);
            std::fill (r, r + frames, value);
            Run (l, r);
        }
    }
};
} // namespace

TEST (MDALimiterModule, AHardKneeHoldsTheSumAtTheThresholdAndRecoversByTheRelease)
{
    // Threshold 0.5: level 10^(2 x 0.5 - 2) = 0.1 of half the summed magnitude.
    Limiter limiter (0.5f, 0.0f);
    limiter.Constant (0.4f, 200);
    // With 0.4 on both sides the level is 0.4, so the gain should settle near 0.1 / 0.4 = 0.25.
    const float g = limiter.state.gain;
    EXPECT_NEAR (g * 0.5f * 0.8f, 0.1f, 2e-3f) << "the gain settles where the level meets the threshold";
    EXPECT_NEAR (limiter.outLeft.values[31], 0.4f * g, 1e-6f) << "gain 0.5 trims by 10^0";

    // Below the threshold the gain climbs toward 1 by the release, sample by sample.
    const float release = std::pow (10.0f, -2.0f - 3.0f * 0.5f);
    limiter.Constant (0.01f, 10);
    // Release is 10^-3.5, and ten blocks are 320 steps: from 0.25 the gain climbs to about 0.32.
    EXPECT_NEAR (limiter.state.gain, 1.0f - (1.0f - g) * std::pow (1.0f - release, 320.0f), 1e-4f);
}

TEST (MDALimiterModule, ASoftKneeFollowsOneOverTheScaledLevel)
{
    for (const float level : { 0.05f, 0.3f, 1.0f })
    {
        SCOPED_TRACE (level);
        Limiter limiter (0.6f, 1.0f);
        limiter.Constant (level, 400);
        // Threshold 0.6 gives 10^-0.2 = 0.631, so level 1 settles at 1 / 2.262 = 0.442 and level
        // 0.05 at about 0.94.
        const float threshold = std::pow (10.0f, 1.0f - 2.0f * 0.6f);
        EXPECT_NEAR (limiter.state.gain, 1.0f / (2.0f * level * threshold + 1.0f), 1e-3f);
    }
}

TEST (MDALimiterModule, ALoudBurstNeverDrivesTheGainBelowZero)
{
    // Instant attack and a sum far past the threshold: each step would
    // overshoot; the gain stays within 0 to 1 and the output stays finite.
    Limiter limiter (0.0f, 0.0f, 0.0f);
    limiter.Constant (50.0f, 50);
    EXPECT_GE (limiter.state.gain, 0.0f);
    EXPECT_LE (limiter.state.gain, 1.0f);
    EXPECT_TRUE (std::isfinite (limiter.outLeft.values[31]));
    // The gain word 0.5 trims by 1, so an output under 50 comes from the limiter's own reduction.
    EXPECT_LT (std::fabs (limiter.outLeft.values[31]), 50.0f);
}

/*
 * Runs the bit-crushing effect through a test rig block by block and compares its internal state
 * and output with values worked out by hand. The settings go into the module's words, Init
 * follows, and blocks are then fed through Run or Render, with state kept from one block to the
 * next. The tests cover the timing of the sample hold, the arithmetic from summed input to held
 * value, the decay to exact silence, and the tone filter at extreme rates.
 */
#include "EffectTestRig.h"

#include "VXD/modules/effects/MDADegradeModule.h"
#include "VXD/modules/effects/MDADegradeWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

struct Degrade : EffectRig<MDADegradeState>
{
    // The words are written before Init, so neither Init nor the first block works with other
    // settings. The defaults keep later stages out of the way: clipping 1 gives a level of 10^0 =
    // 1 and harmonic 0.5 gives an exponent of 1.
    Degrade (float resampler, float bits, float clipping = 1.0f, float harmonic = 0.5f, float tone = 1.0f, float gain = 0.5f)
        : EffectRig (MDADegradeModule::kind)
    {
        Values().SetFloat (MDADegradeWords::clipping, clipping);
        Values().SetFloat (MDADegradeWords::bitReducer, bits);
        Values().SetFloat (MDADegradeWords::resampler, resampler);
        Values().SetFloat (MDADegradeWords::tone, tone);
        Values().SetFloat (MDADegradeWords::harmonicDistortion, harmonic);
        Values().SetFloat (MDADegradeWords::gain, gain);
        Init();
    }
};
} // namespace

TEST (MDADegradeModule, TheHeldValueChangesOncePerHoldAndTheHoldIsNotRestartedByAnUnchangedBlock)
{
    // Resampler 0.25 holds for int (exp (18 x 0.25)) = 90 samples. The first
    // two blocks hold nothing yet (their stages stay at zero), so the block
    // count restarts the hold at the third block's start; from there the
    // held value of a rising input changes every 90 samples: at samples 153,
    // 243 and 333. Were the hold restarted in every block it would never change.
    Degrade degrade (0.25f, 1.0f);
    // Counts on across blocks, so the ramp keeps rising and successive holds catch different
    // values.
    long n = 0;
    std::vector<int> changes;
    float held = degrade.state.held;
    for (int block = 0; block < 12; ++block)
    {
        float l[frames], r[frames];
        for (int i = 0; i < frames; ++i, ++n)
            l[i] = r[i] = 0.001f * (float) n;
        degrade.Run (l, r);
        // Looking once a block misses no change, because a 32-sample block is shorter than the
        // 90-sample hold. Sample 153 falls in block 4 (128 to 159), 243 in block 7 and 333 in
        // block 10.
        if (degrade.state.held != held)
            changes.push_back (block);
        held = degrade.state.held;
    }
    EXPECT_EQ (degrade.state.holdLength, 90);
    EXPECT_EQ (changes, (std::vector<int> { 4, 7, 10 }));
}

TEST (MDADegradeModule, TheSumIsQuantisedByTheBitReducerThenBentAndClipped)
{
    // Hold 1 sample (resampler 0.5): h = int (-q (left + right)) / (2 q), q = 2^(int (12 b) + 2).
    struct Case
    {
        float bits, clipping, harmonic, in;
    };
    // The sum is negated, so a positive input tests the negative branch. First case: q = 4, -4 x
    // 0.6 = -2.4 truncates to -2, and -2 / 8 = -0.25. The fourth clips at 10^-0.75 = 0.178. The
    // last gives a positive value, whose exponent stays 1 for harmonics up to 0.5.
    for (const Case k : { Case { 0.0f, 1.0f, 0.5f, 0.3f }, Case { 0.5f, 1.0f, 0.5f, -0.21f }, Case { 1.0f, 1.0f, 0.5f, 0.123f },
                          Case { 1.0f, 0.5f, 0.5f, 0.4f }, Case { 1.0f, 1.0f, 0.9f, 0.2f }, Case { 1.0f, 1.0f, 0.1f, -0.2f } })
    {
        SCOPED_TRACE (testing::Message() << "bits " << k.bits << " clip " << k.clipping << " harm " << k.harmonic << " in " << k.in);
        Degrade degrade (0.5f, k.bits, k.clipping, k.harmonic);
        float l[frames], r[frames];
        std::fill (l, l + frames, k.in);
        std::fill (r, r + frames, k.in);
        degrade.Run (l, r);
        const float q = std::ldexp (1.0f, (int) (12.0f * k.bits) + 2);
        const float h = std::trunc (-q * 2.0f * k.in) / (2.0f * q);
        const float clip = std::pow (10.0f, 1.5f * k.clipping - 1.5f);
        const float positive = k.harmonic > 0.5f ? std::pow (10.0f, 0.3f * (0.5f - k.harmonic)) : 1.0f;
        const float negative = k.harmonic > 0.5f ? positive : std::pow (10.0f, 0.3f * (k.harmonic - 0.5f));
        const float expected = h > 0.0f ? std::min (std::pow (h, positive), clip) : -std::min (std::pow (-h, negative), clip);
        EXPECT_FLOAT_EQ (degrade.state.held, expected);
    }
}

TEST (MDADegradeModule, ItsStagesClearOnceTheyDieAwayAndSilenceThenStaysExactlySilent)
{
    Degrade degrade (0.4f, 0.6f, 0.8f, 0.6f, 0.3f);
    vexel_test::NoiseSource noise;
    degrade.Render (100, [&] (float* l, float* r) { noise.Fill (l); noise.Fill (r); });
    std::vector<float> right;
    const std::vector<float> left = degrade.Render (3000, [] (float* l, float* r) {
        std::fill (l, l + frames, 0.0f);
        std::fill (r, r + frames, 0.0f);
    }, &right);
    EXPECT_EQ (left, right) << "both outputs carry the one signal";
    // Only the last 640 samples must be silent, which leaves the filters time to decay. The
    // comparison is with exactly zero, so even a tiny leftover in a stage fails.
    EXPECT_EQ (vexel_test::PeakOf (left, left.size() - 640), 0.0f);
    for (float stage : degrade.state.stages)
        EXPECT_EQ (stage, 0.0f);
}

TEST (MDADegradeModule, TheToneFilterStaysFiniteAtTheLowestToneAndTheHighestRate)
{
    // At 384 kHz the lowest tone takes the filter's square root to zero.
    for (const double rate : { 22050.0, 44100.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        // Uses the plain rig because Degrade's constructor takes no sample rate.
        EffectRig<MDADegradeState> rig (MDADegradeModule::kind, rate);
        rig.Values().SetFloat (MDADegradeWords::tone, 0.0f);
        rig.Values().SetFloat (MDADegradeWords::resampler, 0.5f);
        rig.Init();
        vexel_test::NoiseSource noise;
        const std::vector<float> out = rig.Render (200, [&] (float* l, float* r) { noise.Fill (l); noise.Fill (r); });
        EXPECT_TRUE (vexel_test::AllFinite (out));
        EXPECT_TRUE (std::isfinite (rig.state.filterOut));
        EXPECT_LT (rig.state.filterOut, 1.0f);
    }
}

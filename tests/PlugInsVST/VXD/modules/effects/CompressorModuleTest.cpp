#include "EffectTestRig.h"

#include "VXD/modules/effects/CompressorModule.h"
#include "VXD/modules/effects/CompressorWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

double Db (double x) { return 20.0 * std::log10 (x); }

struct Compressor : EffectRig<CompressorState>
{
    Compressor (float thresholdDb, float ratio, float inDb = 0.0f, float outDb = 0.0f, float attack = 0.001f, float release = 0.05f)
        : EffectRig (CompressorModule::kind)
    {
        Values().SetFloat (CompressorWords::threshold, thresholdDb);
        Values().SetFloat (CompressorWords::ratio, ratio);
        Values().SetFloat (CompressorWords::inGain, (float) std::pow (10.0, inDb / 20.0));
        Values().SetFloat (CompressorWords::outGain, (float) std::pow (10.0, outDb / 20.0));
        Values().SetFloat (CompressorWords::attack, attack);
        Values().SetFloat (CompressorWords::release, release);
        Init();
    }
    /** The left output's last sample after `blocks` of a constant level on both channels. */
    float Settle (float level, int blocks = 2000)
    {
        for (int b = 0; b < blocks; ++b)
        {
            float l[frames], r[frames];
            std::fill (l, l + frames, level);
            std::fill (r, r + frames, level);
            Run (l, r);
        }
        return outLeft.values[frames - 1];
    }
};
} // namespace

TEST (CompressorModule, TheStaticCurveDividesTheLevelAboveTheThreshold)
{
    // The detector reads |left| + |right|: two channels at x give 2x.
    struct Case { float thresholdDb, ratio, inDb, outDb, level; };
    for (const Case k : { Case { -20.0f, 4.0f, 0.0f, 0.0f, 0.25f }, Case { -30.0f, 2.0f, 0.0f, 0.0f, 0.1f },
                          Case { -10.0f, 10.0f, 6.0f, -3.0f, 0.3f }, Case { -6.0f, 4.0f, 0.0f, 0.0f, 0.05f },
                          Case { -40.0f, 20.0f, -6.0f, 12.0f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << "threshold " << k.thresholdDb << " ratio " << k.ratio << " level " << k.level);
        Compressor compressor (k.thresholdDb, k.ratio, k.inDb, k.outDb);
        const float out = compressor.Settle (k.level);
        const double inGain = std::pow (10.0, k.inDb / 20.0);
        const double detected = Db (2.0 * k.level * inGain);
        const double reduction = detected >= k.thresholdDb ? (detected - k.thresholdDb) / k.ratio + k.thresholdDb - detected : 0.0;
        const double expected = k.level * inGain * std::pow (10.0, (reduction + k.outDb) / 20.0);
        EXPECT_NEAR (Db (out), Db (expected), 0.05);
        EXPECT_NEAR (compressor.state.level, detected, 0.01);
    }
}

TEST (CompressorModule, SilenceReadsMinus140DecibelsAndOnlyTheOutputGainActsBelowTheThreshold)
{
    Compressor compressor (-20.0f, 8.0f, 0.0f, 6.0f);
    EXPECT_EQ (compressor.Settle (0.0f, 20), 0.0f);
    EXPECT_EQ (compressor.state.level, CompressorModule::silenceDecibels);

    // Far below the threshold the signal passes at the output gain alone.
    const float out = compressor.Settle (0.001f);
    EXPECT_NEAR (Db (out / 0.001f), 6.0, 0.01);

    // Back to silence: the envelope falls away to -140 dB and the output to exact zeros.
    compressor.Settle (0.0f, 3000);
    EXPECT_EQ (compressor.state.level, CompressorModule::silenceDecibels);
    EXPECT_EQ (compressor.outLeft.values[frames - 1], 0.0f);
}

TEST (CompressorModule, TheEnvelopeRisesByTheAttackAndFallsByTheRelease)
{
    // 10 ms attack, 100 ms release: after one time constant the envelope has
    // gone 1 - 1/e of the way.
    constexpr float rate = 44100.0f;
    Compressor compressor (0.0f, 1.0f, 0.0f, 0.0f, 0.01f, 0.1f);
    compressor.Settle (0.0f, 10);
    const int attackBlocks = (int) std::lround (0.01 * rate / 32.0);
    compressor.Settle (0.25f, attackBlocks);
    EXPECT_NEAR (compressor.state.envelope, 0.5f * (1.0f - std::exp (-1.0f)), 0.02f);
    compressor.Settle (0.25f, 1000);
    const int releaseBlocks = (int) std::lround (0.1 * rate / 32.0);
    compressor.Settle (0.0f, releaseBlocks);
    EXPECT_NEAR (compressor.state.envelope, 0.5f * std::exp (-1.0f), 0.02f);
}

TEST (CompressorModule, AHitRightAfterItsSetUpIsCompressedAsTheHitsAfterIt)
{
    // A kick-like burst right after Init and the same burst a second later:
    // the same peak within 0.1 dB (the smoothed values start at their knobs).
    Compressor compressor (-30.0f, 8.0f, 6.0f, 6.0f, 0.005f, 0.08f);
    auto hitPeak = [&] {
        float peak = 0.0f;
        for (int b = 0; b < 40; ++b)
        {
            float l[frames], r[frames];
            for (int i = 0; i < frames; ++i)
                l[i] = r[i] = 0.8f * std::exp (-(float) (b * frames + i) / 2000.0f) * (float) std::sin (0.03 * (b * frames + i));
            compressor.Run (l, r);
            for (int i = 0; i < frames; ++i)
                peak = std::max (peak, std::fabs (compressor.outLeft.values[i]));
        }
        return peak;
    };
    const float first = hitPeak();
    compressor.Settle (0.0f, 1400);
    const float later = hitPeak();
    EXPECT_NEAR (Db (first), Db (later), 0.1);
}

TEST (CompressorModule, AThresholdTurnedDownNeverLiftsTheSignalAboveItsOutputGain)
{
    // The threshold and the ratio glide to their knobs; on the way the gain is
    // never more than the output gain.
    struct Case { float fromDb, toDb, fromRatio, toRatio; };
    for (const Case k : { Case { 0.0f, -50.0f, 1.0f, 20.0f }, Case { -10.0f, -40.0f, 4.0f, 1.0f }, Case { 0.0f, -25.0f, 20.0f, 20.0f } })
    {
        SCOPED_TRACE (testing::Message() << k.fromDb << " to " << k.toDb);
        Compressor compressor (k.fromDb, k.fromRatio);
        compressor.Settle (0.25f, 200);
        compressor.Values().SetFloat (CompressorWords::threshold, k.toDb);
        compressor.Values().SetFloat (CompressorWords::ratio, k.toRatio);
        float peak = 0.0f;
        for (int b = 0; b < 200; ++b)
        {
            compressor.Settle (0.25f, 1);
            for (int i = 0; i < frames; ++i)
                peak = std::max (peak, std::fabs (compressor.outLeft.values[i]));
        }
        EXPECT_LE (peak, 0.25f * 1.0001f);
    }
}

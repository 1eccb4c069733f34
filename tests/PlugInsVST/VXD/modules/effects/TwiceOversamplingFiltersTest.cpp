/*
 * Checks the low-pass filters that double and halve the sample rate: their gain for a constant
 * input, their first outputs worked by hand, a sine sent up and back, and the copying of
 * coefficients. The filter states carry history from block to block, so the checks that filter
 * start with new states and keep them through all their blocks.
 */
#include "VXD/modules/effects/TwiceOversamplingFilters.h"

#include "../voice/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using F = TwiceOversamplingFilters;

namespace
{
constexpr int frames = F::blockFrames;
constexpr float c = F::gainCoefficient;
} // namespace

TEST (TwiceOversamplingFilters, EveryFormPassesDirectCurrentAtItsGain)
{
    for (const float g : { 1.0f, 0.5f, 3.0f })
    {
        SCOPED_TRACE (g);
        OversamplingFilterState up, down;
        OversamplingStereoState pairUp, pairDown;
        float in[frames], wide[2 * frames], wideRight[2 * frames], out[frames], outRight[frames];
        std::fill (std::begin (in), std::end (in), 0.8f);
        float twice[2 * frames];
        std::fill (std::begin (twice), std::end (twice), 0.8f);
        // The filters start from zero history, so the last samples are compared after 20 blocks,
        // once the onset has died away.
        for (int block = 0; block < 20; ++block)
        {
            F::Upsample2MonoHold (in, wide, up, g);
            F::Upsample2Stereo (in, in, wideRight, wide, pairUp, g);
            F::Downsample2Mono (twice, out, down, g);
            F::Downsample2Stereo (twice, twice, outRight, out, pairDown, g);
        }
        EXPECT_NEAR (wide[2 * frames - 1], 0.8f * g, 1e-5f);
        EXPECT_NEAR (wideRight[2 * frames - 1], 0.8f * g, 1e-5f);
        EXPECT_NEAR (out[frames - 1], 0.8f * g, 1e-5f);
        EXPECT_NEAR (outRight[frames - 1], 0.8f * g, 1e-5f);
    }
    // The coefficients themselves: 4 c / (1 + a1 + a2) is 1.
    EXPECT_NEAR (4.0 * c / (1.0 + F::a1 + F::a2), 1.0, 1e-7);
}

TEST (TwiceOversamplingFilters, UpsamplingRepeatsEachSampleAndDecimationHoldsItsLastOutput)
{
    // An impulse at the first sample.
    float in[frames] {}, wide[2 * frames];
    in[0] = 1.0f;
    OversamplingFilterState up;
    F::Upsample2MonoHold (in, wide, up, 1.0f);
    EXPECT_FLOAT_EQ (wide[0], c);
    // The input weights are 1, 2, 1: the repeat counts once and the impulse before it twice, hence
    // c * 3.
    EXPECT_FLOAT_EQ (wide[1], c * 3.0f - F::a1 * c) << "the repeated sample enters as a second input";
    EXPECT_FLOAT_EQ (wide[2], c * 3.0f - F::a1 * wide[1] - F::a2 * wide[0]);

    float twice[2 * frames] {}, out[frames];
    twice[0] = 1.0f;
    OversamplingFilterState down;
    F::Downsample2Mono (twice, out, down, 1.0f);
    EXPECT_FLOAT_EQ (out[0], c);
    // At the next even sample the odd one (0) and the impulse are the input
    // history, and both previous outputs are the last output.
    EXPECT_FLOAT_EQ (out[1], c * 1.0f - F::a1 * c - F::a2 * c);
    // The filter runs at even samples only and its last output fills both history places, so
    // out[1] appears twice here; the impulse has left the input history.
    EXPECT_FLOAT_EQ (out[2], -F::a1 * out[1] - F::a2 * out[1]);
}

TEST (TwiceOversamplingFilters, ARoundTripKeepsTheAudioBand)
{
    constexpr double rate = 44100.0;
    struct Case { double hz; double lowestDb, highestDb; };
    for (const Case k : { Case { 100.0, -0.1, 0.1 }, Case { 2000.0, -0.5, 0.5 }, Case { 16000.0, -2.0, 2.0 } })
    {
        SCOPED_TRACE (k.hz);
        OversamplingFilterState up, down;
        std::vector<float> in, out;
        float block[frames], wide[2 * frames], back[frames];
        for (int b = 0; b < 400; ++b)
        {
            // The phase counts samples across blocks, so the sine has no jump at a block boundary.
            for (int i = 0; i < frames; ++i)
                block[i] = 0.5f * (float) std::sin (2.0 * M_PI * k.hz * (b * frames + i) / rate);
            F::Upsample2MonoHold (block, wide, up, 1.0f);
            F::Downsample2Mono (wide, back, down, 1.0f);
            // The first 144 blocks let both filters settle; the remaining 256 are measured.
            if (b >= 144)
            {
                in.insert (in.end(), block, block + frames);
                out.insert (out.end(), back, back + frames);
            }
        }
        // Input and output go through the same measurement, so its own scale cancels in the ratio.
        const double db = 20.0 * std::log10 (vexel_test::Magnitude (out, k.hz, rate) / vexel_test::Magnitude (in, k.hz, rate));
        EXPECT_GT (db, k.lowestDb);
        EXPECT_LT (db, k.highestDb);
    }
}

TEST (TwiceOversamplingFilters, CopyCoefficients5CopiesOneSet)
{
    const float from[5] { 1.0f, -2.0f, 3.0f, -4.0f, 5.0f };
    // The sixth value is a guard: it must still be 9 after five are copied.
    float to[6] { 0, 0, 0, 0, 0, 9.0f };
    F::CopyCoefficients5 (from, to);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (to[i], from[i]);
    EXPECT_EQ (to[5], 9.0f) << "nothing past the set";
}

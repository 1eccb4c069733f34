#include "EffectTestRig.h"

#include "../voice/SignalAnalysis.h"

#include "VXD/modules/effects/DistortionModule.h"
#include "VXD/modules/effects/DistortionWords.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

struct Distortion : EffectRig<DistortionState>
{
    Distortion (int mode, float drive, double rate = 44100.0, float outGain = 1.0f) : EffectRig (DistortionModule::kind, rate)
    {
        Values().SetInt (DistortionWords::function, mode);
        Values().SetFloat (DistortionWords::drive, drive);
        Values().SetFloat (DistortionWords::outGain, outGain);
        Init();
    }
    /** The left output of a sine on both inputs, after a settling second. */
    std::vector<float> Sine (double hz, float level, double rate, int blocks = 1024)
    {
        long n = 0;
        std::vector<float> out = Render (blocks + 512, [&] (float* l, float* r) {
            for (int i = 0; i < frames; ++i, ++n)
                l[i] = r[i] = level * (float) std::sin (2.0 * M_PI * hz * (double) n / rate);
        });
        return std::vector<float> (out.end() - blocks * frames, out.end());
    }
};

/** |H| of a biquad (b0, b1, b2, a1, a2) at w radians per sample. */
double Response (const float (&k)[5], double w)
{
    const std::complex<double> z1 = std::polar (1.0, -w), z2 = std::polar (1.0, -2.0 * w);
    return std::abs (((double) k[0] + (double) k[1] * z1 + (double) k[2] * z2) / (1.0 + (double) k[3] * z1 + (double) k[4] * z2));
}

double HarmonicDb (const std::vector<float>& signal, double hz, int harmonic, double rate)
{
    return 20.0 * std::log10 (vexel_test::Magnitude (signal, hz * harmonic, rate) / vexel_test::Magnitude (signal, hz, rate));
}
} // namespace

TEST (DistortionModule, TheTubeStageFiltersAreDerivedForEveryRate)
{
    // At 44.1 kHz they are the stage's own sets; at every rate the high-pass
    // sits at about 15 Hz and the low-pass at 8.5 kHz, run at twice the rate.
    float high[5], low[5];
    DistortionModule::DeriveTubeCoefficients (44100.0, high, low);
    const float givenHigh[5] { 0.99924386f, -1.9984877f, 0.99924386f, -1.9984854f, 0.99848998f };
    const float givenLow[5] { 0.22593878f, 0.45187756f, 0.22593878f, -0.49101844f, 0.39477357f };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (high[i], givenHigh[i], 2e-7f) << i;
        EXPECT_NEAR (low[i], givenLow[i], 2e-7f) << i;
    }
    for (const double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        DistortionModule::DeriveTubeCoefficients (rate, high, low);
        const double w = 2.0 * M_PI / rate;
        EXPECT_NEAR (Response (low, 0.0), 1.0, 1e-4) << "the low-pass passes DC";
        EXPECT_NEAR (Response (low, 8500.0 * w), DistortionModule::lowPassQ, 2e-3) << "its corner at 8.5 kHz";
        if (rate >= 44100.0)
        {
            EXPECT_LT (Response (low, 17000.0 * w), 0.3) << "an octave above its corner";
        }
        EXPECT_LT (Response (high, 0.0), 1e-6) << "the high-pass blocks DC";
        EXPECT_NEAR (Response (high, 1000.0 * w), 1.0, 1e-3);
        EXPECT_NEAR (Response (high, DistortionModule::highPassHz * w), DistortionModule::highPassQ, 1e-2)
            << "its corner, as near as single precision puts a pole this close to 1";
    }
}

TEST (DistortionModule, ModeTwoSoundsAtEveryRate)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        Distortion distortion (2, 0.5f, rate);
        const std::vector<float> out = distortion.Sine (220.0, 0.5f, rate, 512);
        EXPECT_TRUE (vexel_test::AllFinite (out));
        EXPECT_GT (vexel_test::PeakOf (out), 0.05f) << "the tube stage is not silent";
        EXPECT_GT (HarmonicDb (out, 220.0, 3, rate), -60.0) << "and it shapes";
    }
}

TEST (DistortionModule, EachModeShapesASineItsOwnWay)
{
    constexpr double rate = 44100.0;
    constexpr double hz = 220.0;
    struct Case
    {
        int mode;
        float drive;
        bool even;  // an asymmetric stage: a strong second harmonic
    };
    std::vector<float> plain;
    // Modes 3 to 5 saturate the positive half first, but their last soft clip
    // evens both halves out again.
    for (const Case k : { Case { 0, 0.6f, false }, Case { 1, 0.1f, true }, Case { 2, 0.7f, true }, Case { 3, 0.7f, false },
                          Case { 4, 0.7f, false }, Case { 5, 0.7f, false } })
    {
        SCOPED_TRACE (k.mode);
        Distortion distortion (k.mode, k.drive);
        const std::vector<float> out = distortion.Sine (hz, 0.8f, rate);
        ASSERT_TRUE (vexel_test::AllFinite (out));
        EXPECT_GT (HarmonicDb (out, hz, 3, rate), -50.0) << "new harmonics";
        if (k.even)
        {
            EXPECT_GT (HarmonicDb (out, hz, 2, rate), -30.0);
        }
        else
        {
            EXPECT_LT (HarmonicDb (out, hz, 2, rate), HarmonicDb (out, hz, 3, rate) - 20.0) << "a symmetric stage: odd harmonics";
        }
        // Modes 3, 4 and 5 are the same stage.
        if (k.mode == 3)
            plain = out;
        if (k.mode > 3)
        {
            EXPECT_EQ (out, plain);
        }
    }
}

TEST (DistortionModule, ModeOneStaysNearFullScaleAtEveryDriveInBothHalves)
{
    // Function 1 clips its upper half hard and saturates its lower half softly:
    // at every drive, for a quiet and a loud sine, both halves stay within
    // full scale at an output gain of 0 dB, the loud one reaches it within a
    // few dB, and the upper half is as the stage's hard clip leaves it:
    // y = (0.4 hp + min (0.7, s + 10 drive) - rest) x 0.1 x G, G = 0.5 / sqrt (k),
    // the high band |hp| at most 0.2.
    for (const float drive : { 0.0f, 0.05f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (const float level : { 0.1f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "drive " << drive << ", level " << level);
            Distortion distortion (1, drive);
            const std::vector<float> out = distortion.Sine (110.0, level, 44100.0);
            ASSERT_TRUE (vexel_test::AllFinite (out));
            const float highest = *std::max_element (out.begin(), out.end());
            const float lowest = *std::min_element (out.begin(), out.end());
            EXPECT_LE (highest, 1.0f);
            EXPECT_GE (lowest, -1.0f);
            const float k = 0.3f * std::pow (4.0f * drive, 4.0f) + 0.015f;
            const float rest = std::min (0.7f, 10.0f * drive);
            EXPECT_LE (highest, (0.4f * 0.2f + 0.7f - rest) * 0.1f * 0.5f / std::sqrt (k) + 1e-5f) << "the upper clip";
            if (level == 1.0f)
            {
                EXPECT_GT (std::max (highest, -lowest), 0.7f) << "near full scale";
            }
        }
}

TEST (DistortionModule, AMissingOutputIsAFatalError)
{
    for (const int missing : { 0, 1 })
    {
        SCOPED_TRACE (missing);
        Distortion distortion (2, 0.5f);
        distortion.state.SetOutput (missing, nullptr);
        distortion.Run (nullptr, nullptr);
        EXPECT_TRUE (distortion.errors.IsStopped());
        EXPECT_EQ (distortion.errors.GetCodes().first, 49);
        EXPECT_EQ (distortion.errors.GetCodes().second, 14);
    }
}

TEST (DistortionModule, SilenceAfterSoundSettlesToExactZeros)
{
    for (const int mode : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (mode);
        Distortion distortion (mode, 0.8f);
        distortion.Sine (300.0, 0.9f, 44100.0, 64);
        const std::vector<float> quiet = distortion.Render (4000, [] (float* l, float* r) {
            std::fill (l, l + frames, 0.0f);
            std::fill (r, r + frames, 0.0f);
        });
        EXPECT_EQ (vexel_test::PeakOf (quiet, quiet.size() - 320), 0.0f);
    }
}

TEST (DistortionModule, OnTheVoicePathItProcessesTheFirstSourceOfEachInput)
{
    Distortion distortion (3, 0.5f);
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock };
    std::fill (std::begin (left.values), std::end (left.values), 0.4f);
    std::fill (std::begin (right.values), std::end (right.values), -0.4f);
    ModuleConnectionEntry entries[2] {};
    entries[0].amount = entries[1].amount = 16256;
    PortBuffer* sources[] { &left, &right };
    const uint8_t counts[] { 1, 1 };
    for (int block = 0; block < 20; ++block)
        DistortionModule::Process (distortion.state, entries, sources, counts);
    EXPECT_GT (distortion.outLeft.values[31], 0.1f);
    EXPECT_LT (distortion.outRight.values[31], -0.1f);

    // Without connection counts both outputs are cleared.
    DistortionModule::Process (distortion.state, entries, sources, nullptr);
    for (int i = 0; i < frames; ++i)
    {
        EXPECT_EQ (distortion.outLeft.values[i], 0.0f);
        EXPECT_EQ (distortion.outRight.values[i], 0.0f);
    }
}

/*
 * Measures what the sub-bass effect adds to a sine, and checks that its state survives a settings
 * change and dies away in silence. The constructor sets the words and runs Init, then Added feeds
 * the sine and returns the difference between output and input. The spectrum of that difference
 * tells the modes apart, and the state is read directly for the oscillator and the filters.
 */
#include "EffectTestRig.h"

#include "../voice/SignalAnalysis.h"

#include "VXD/modules/effects/MDASubBassModule.h"
#include "VXD/modules/effects/MDASubBassWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
constexpr double rate = 44100.0;

struct SubBass : EffectRig<MDASubBassState>
{
    SubBass (float type, float tune = 0.6f, float threshold = 0.3f, float release = 0.65f) : EffectRig (MDASubBassModule::kind)
    {
        Values().SetFloat (MDASubBassWords::type, type);
        Values().SetFloat (MDASubBassWords::tune, tune);
        Values().SetFloat (MDASubBassWords::threshold, threshold);
        Values().SetFloat (MDASubBassWords::release, release);
        Init();
    }
    /** What the effect adds to a sine of `hz`: its output less its input. */
    std::vector<float> Added (double hz, int blocks)
    {
        long n = 0;
        std::vector<float> added;
        for (int b = 0; b < blocks; ++b)
        {
            float l[frames];
            for (int i = 0; i < frames; ++i, ++n)
                l[i] = 0.5f * (float) std::sin (2.0 * M_PI * hz * (double) n / rate);
            Run (l, l);
            for (int i = 0; i < frames; ++i)
                added.push_back (outLeft.values[i] - l[i]);
        }
        // Keeps the last 16384 samples, past the start-up. The caller must ask for at least 512
        // blocks of 32 samples, or the range would begin before the vector does.
        return std::vector<float> (added.end() - 16384, added.end());
    }
};
} // namespace

TEST (MDASubBassModule, EachTypeAddsItsSubTone)
{
    // A 100 Hz sine: distort adds its own frequency, divide and invert the
    // octave below, the key oscillator its tuned sine (0.456159 x 10^(1.5 x
    // 0.6 - 2.5) radians a sample, 80.4 Hz at 44.1 kHz).
    const double keyHz = 0.456159 * std::pow (10.0, 1.5 * 0.6 - 2.5) * rate / (2.0 * M_PI);
    struct Case { float type; int mode; double expected; double absent; };
    // `absent` is a frequency that the mode should leave weak. For the divider it is the input's
    // own 100 Hz, so adding the undivided sine would fail.
    for (const Case k : { Case { 0.0f, 0, 100.0, 50.0 }, Case { 0.3f, 1, 50.0, 100.0 }, Case { 0.6f, 2, 50.0, 25.0 },
                          Case { 0.9f, 3, keyHz, 50.0 } })
    {
        SCOPED_TRACE (k.mode);
        SubBass sub (k.type);
        const std::vector<float> added = sub.Added (100.0, 1200);
        EXPECT_EQ (sub.state.mode, k.mode);
        ASSERT_TRUE (vexel_test::AllFinite (added));
        const double there = vexel_test::Magnitude (added, k.expected, rate);
        // 12 dB is a ratio of about four. The peak check below keeps two nearly silent magnitudes
        // from passing on their ratio alone.
        EXPECT_GT (20.0 * std::log10 (there / vexel_test::Magnitude (added, k.absent, rate)), 12.0);
        EXPECT_GT (vexel_test::PeakOf (added), 0.01f);
    }
}

TEST (MDASubBassModule, TheKeyOscillatorKeepsItsPhaseAcrossACoefficientUpdate)
{
    SubBass sub (0.9f);
    sub.Added (100.0, 600);
    const float phase = sub.state.oscillatorPhase;
    // From a phase of zero, a restart could not be told from a kept phase.
    ASSERT_NE (phase, 0.0f);
    // Set by hand so that the reset to 1 is visible after the tune change triggers the update.
    sub.state.phaseSign = -1.0f;
    sub.Values().SetFloat (MDASubBassWords::tune, 0.7f);
    sub.Run (nullptr, nullptr);
    // One block of steps at the new tune from where it was; the divider's signs start again.
    float expected = phase;
    // Uses the step as it stands after the run, so it is the new tune's, and wraps at 2 pi after
    // each sample.
    for (int i = 0; i < frames; ++i)
        expected = std::fmod (expected + sub.state.oscillatorStep, 6.283185f);
    EXPECT_NEAR (sub.state.oscillatorPhase, expected, 1e-5f);
    EXPECT_EQ (sub.state.phaseSign, 1.0f);
}

TEST (MDASubBassModule, ItsStagesClearBelowTheFloorSoSilenceStaysSilent)
{
    SubBass sub (0.3f);
    sub.Added (100.0, 600);
    std::vector<float> out = sub.Render (3000, [] (float* l, float* r) {
        std::fill (l, l + frames, 0.0f);
        std::fill (r, r + frames, 0.0f);
    });
    // Only the last 320 samples, ten blocks, must be exactly zero; the filters may ring before
    // that.
    EXPECT_EQ (vexel_test::PeakOf (out, out.size() - 320), 0.0f);
    for (float f : sub.state.filters)
        EXPECT_EQ (f, 0.0f);
}

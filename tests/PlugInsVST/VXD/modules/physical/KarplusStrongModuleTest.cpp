/*
 * Plucks a string model with bursts of noise and measures what rings on: its pitch, its decay, the
 * limits of its frequency, its behaviour under broken input and the memory it uses. The rig builds
 * a string at a chosen sample rate, voice and instance, and Pluck runs it block by block while
 * collecting the output. The string keeps its state between Pluck calls, so a later call hears
 * what an earlier one left. Delay and damping glide after Init, which is why the measurements wait
 * before they listen.
 */
#include "../effects/EffectTestRig.h"
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/physical/KarplusStrongModule.h"
#include "VXD/modules/physical/KarplusStrongWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
constexpr int firstStringInstance = 42;

struct String
{
    VoiceModuleFixture fixture;
    TestModule module;
    PortBuffer excitation { PortBuffer::layoutBlock };
    PortBuffer pitch { PortBuffer::layoutFourValues };
    PortBuffer damping { PortBuffer::layoutFourValues };
    vexel_test::NoiseSource noise;

    // The settings and connections are in place before Init, which also receives the voice; voice
    // and instance together choose the delay line the string uses.
    String (double rate, float hz, float dampingValue = 0.999f, int poles = 0, float noiseAmount = 0.0f, int voice = 0,
            int instance = firstStringInstance)
        : fixture (rate), module (*fixture.globals, KarplusStrongModule::kind, instance, VoiceModuleFixture::Record (KarplusStrongModule::kind))
    {
        module.Words().SetFloat (KarplusStrongWords::frequency, hz);
        module.Words().SetFloat (KarplusStrongWords::damping, dampingValue);
        module.Words().SetInt (KarplusStrongWords::poles, poles);
        module.Words().SetFloat (KarplusStrongWords::noiseAmount, noiseAmount);
        pitch.baseValue = damping.baseValue = 0.0f;
        module.Connect (KarplusStrongModule::excitationInput, &excitation);
        module.Connect (KarplusStrongModule::pitchInput, &pitch);
        module.Connect (KarplusStrongModule::dampingInput, &damping);
        EXPECT_EQ (module.Init (voice), 0);
    }

    /** Blocks of output; a burst of noise in the excitation over the first `burstBlocks` (after `quietBlocks`). */
    std::vector<float> Pluck (int blocks, int quietBlocks = 0, int burstBlocks = 1)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            if (b >= quietBlocks && b < quietBlocks + burstBlocks)
                noise.Fill (excitation.values);
            else
                std::fill (std::begin (excitation.values), std::end (excitation.values), 0.0f);
            module.Process();
            out.insert (out.end(), module.outputs[0].values, module.outputs[0].values + frames);
        }
        return out;
    }
};

/** The period in samples, from the highest normalised autocorrelation near `expected`. */
double Period (const std::vector<float>& x, double expected)
{
    auto correlation = [&] (int lag) {
        double sum = 0.0, a = 0.0, b = 0.0;
        for (size_t i = 0; i + (size_t) lag < x.size(); ++i)
        {
            sum += (double) x[i] * x[i + (size_t) lag];
            a += (double) x[i] * x[i];
            b += (double) x[i + (size_t) lag] * x[i + (size_t) lag];
        }
        return sum / std::sqrt (a * b);
    };
    const int low = (int) (expected * 0.9), high = (int) (expected * 1.1) + 2;
    int best = low;
    // Lies below the -1 that a normalised correlation can reach, so the first lag tried is taken.
    double bestValue = -2.0;
    for (int lag = low; lag <= high; ++lag)
        if (const double c = correlation (lag); c > bestValue)
        {
            bestValue = c;
            best = lag;
        }
    const double left = correlation (best - 1), right = correlation (best + 1);
    // Fits a parabola through the best lag and its neighbours to find the peak between samples.
    // Values of 0.8, 1.0 and 0.9 move it by 0.5 x -0.1 / -0.3 = +0.17. Whole lags would be too
    // coarse: at 1000 Hz and 44.1 kHz one sample is about 39 cents.
    return (double) best + 0.5 * (left - right) / (left - 2.0 * bestValue + right);
}

// There are 1200 cents to an octave and a positive result is sharp; five cents at 440 Hz are about
// 1.3 Hz.
double Cents (double measuredHz, double wantedHz) { return 1200.0 * std::log2 (measuredHz / wantedHz); }

// Covers `from` up to but not including `to`; the range must not be empty and must end inside the
// data.
double Rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace

TEST (KarplusStrongModule, ThePitchIsWithinFiveCentsFrom100To1000Hz)
{
    struct Case { double rate; float hz; };
    for (const Case k : { Case { 44100.0, 100.0f }, Case { 44100.0, 220.0f }, Case { 44100.0, 440.0f }, Case { 44100.0, 1000.0f },
                          Case { 48000.0, 777.0f }, Case { 96000.0, 1000.0f }, Case { 192000.0, 100.0f } })
    {
        SCOPED_TRACE (testing::Message() << k.hz << " Hz at " << k.rate);
        String string (k.rate, k.hz);
        const std::vector<float> out = string.Pluck ((int) (0.8 * k.rate / frames));
        // After the delay's glide from its start has settled.
        const std::vector<float> settled (out.end() - (long) (0.3 * k.rate), out.end());
        const double period = Period (settled, k.rate / k.hz);
        EXPECT_LT (std::fabs (Cents (k.rate / period, k.hz)), 5.0);
    }
}

TEST (KarplusStrongModule, TheLineHoldsTheLowestStringAtTheHighestRates)
{
    // 15 Hz at 384 kHz is a delay of 25,600 samples: an 8192-sample line
    // would wrap and sound a different note.
    EXPECT_EQ (KarplusStrongModule::LineLengthFor (44100.0), 8192);
    EXPECT_EQ (KarplusStrongModule::LineLengthFor (96000.0), 8192);
    EXPECT_EQ (KarplusStrongModule::LineLengthFor (192000.0), 16384);
    EXPECT_EQ (KarplusStrongModule::LineLengthFor (384000.0), 32768);
    for (const double rate : { 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        String string (rate, 15.0f);
        const std::vector<float> out = string.Pluck ((int) (2.5 * rate / frames));
        // The first two seconds are left for the long delay to settle. The half second kept holds
        // 7.5 periods of 15 Hz, enough to compare the signal with itself one period later.
        const std::vector<float> settled (out.end() - (long) (0.5 * rate), out.end());
        EXPECT_LT (std::fabs (Cents (rate / Period (settled, rate / 15.0), 15.0)), 5.0);
    }
}

TEST (KarplusStrongModule, ItIsSilentUntilExcitedAndRingsLongerTheNearerItsDampingIsTo0Point999)
{
    String idle (44100.0, 220.0f);
    // The burst would start at block 1000 of 100, so the string is not excited.
    for (float v : idle.Pluck (100, 1000))
        ASSERT_EQ (v, 0.0f);

    // The level 0.5 s after the pluck, against the level right after it. The
    // string is plucked once its damping and delay have glided in from Init.
    struct Case { float damping; int poles; };
    auto ring = [] (Case c) {
        String string (44100.0, 220.0f, c.damping, c.poles);
        const std::vector<float> out = string.Pluck (1500, 100);
        const size_t pluck = 100 * frames;
        // Both windows are 2200 samples long, about 11 periods of 220 Hz. The first starts ten
        // blocks after the pluck, the second half a second after it, and the result is negative
        // when the string decays.
        return 20.0 * std::log10 (Rms (out, pluck + 22050, pluck + 24250) / Rms (out, pluck + 320, pluck + 2520));
    };
    const double longest = ring ({ 0.999f, 0 });
    EXPECT_GT (longest, -30.0);
    EXPECT_GT (ring ({ 0.999f, 2 }), -30.0) << "the poles take little more near full damping";
    const double shorter = ring ({ 0.95f, 0 });
    EXPECT_LT (shorter, longest - 10.0);
    EXPECT_LT (ring ({ 0.6f, 0 }), shorter - 10.0);
}

TEST (KarplusStrongModule, TheFrequencyIsHeldBetween11Point76HzAnd20kHz)
{
    struct Case { float hz, delay; };
    for (const Case k : { Case { 2.0f, 44100.0f / 11.76f }, Case { -50.0f, 44100.0f / 11.76f }, Case { 30000.0f, 44100.0f / 20000.0f } })
    {
        SCOPED_TRACE (k.hz);
        String string (44100.0, k.hz);
        // Runs long enough for the delay to glide to its target: 44100 / 11.76 = 3750 samples at
        // the low end and 2.205 at the high end. Negative frequencies end at the low limit too.
        string.Pluck (1000);
        EXPECT_NEAR (string.module.As<KarplusStrongState>().delayStage2, k.delay, 0.01f);
    }
}

TEST (KarplusStrongModule, ItStaysFiniteUnderExtremeModulationAndBrokenInput)
{
    for (const float pitch : { -1e6f, -1.0f, 0.0f, 1.0f, 1e6f })
        for (const float damp : { -1e6f, -0.5f, 0.5f, 1e6f })
        {
            SCOPED_TRACE (testing::Message() << pitch << " " << damp);
            String string (44100.0, 440.0f, 0.999f, 2, 1.0f);
            std::fill (std::begin (string.pitch.values), std::begin (string.pitch.values) + 4, pitch);
            std::fill (std::begin (string.damping.values), std::begin (string.damping.values) + 4, damp);
            // The burst spans all 300 blocks, so energy is fed in the whole time and the peak
            // limit tests for build-up, not just for a loud start.
            const std::vector<float> out = string.Pluck (300, 0, 300);
            ASSERT_TRUE (vexel_test::AllFinite (out));
            EXPECT_LT (vexel_test::PeakOf (out), 100.0f);
        }

    // A broken sample in the excitation clears the line rather than ringing in it.
    String string (44100.0, 440.0f);
    string.Pluck (10);
    string.excitation.values[5] = std::numeric_limits<float>::quiet_NaN();
    // Processed directly, because Pluck would overwrite the broken sample before the string read
    // it. The call after it feeds silence, so anything not finite must come from the line.
    string.module.Process();
    const std::vector<float> after = string.Pluck (50, 1000);
    EXPECT_TRUE (vexel_test::AllFinite (after));
}

TEST (KarplusStrongModule, EachVoiceAndInstanceHasALineOfItsOwnAndReleaseClearsIt)
{
    String first (44100.0, 220.0f, 0.999f, 0, 0.0f, 3, firstStringInstance);
    String second (44100.0, 220.0f, 0.999f, 0, 0.0f, 3, firstStringInstance + 1);
    const auto& a = first.module.As<KarplusStrongState>();
    const auto& b = second.module.As<KarplusStrongState>();
    // Instances are counted from the first string's: 42 uses region 0 of voice 3 and 43 uses
    // region 1.
    EXPECT_EQ (a.line, first.fixture.globals->GetStringRegion (3, 0));
    EXPECT_EQ (b.line, second.fixture.globals->GetStringRegion (3, 1));

    first.Pluck (40);
    bool rang = false;
    for (int i = 0; i < a.length; ++i)
        rang = rang || a.line[i] != 0.0f;
    // Shows that the line held sound before the release; otherwise the zeros checked below would
    // prove nothing.
    EXPECT_TRUE (rang);
    ModuleRelease (*first.module.slot);
    for (int i = 0; i < a.length; ++i)
        ASSERT_EQ (a.line[i], 0.0f);
}

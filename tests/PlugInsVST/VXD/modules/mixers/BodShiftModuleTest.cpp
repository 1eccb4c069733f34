/*
 * Feeds sines to a frequency shifter and measures how strongly its outputs carry the sum and the
 * difference of the input and shift frequencies. A helper builds a module with its parameters and
 * audio input in place; the test then initialises it, runs blocks through it and compares
 * magnitudes in the returned tail as decibel ratios. With no shift the outputs are predictable
 * sample by sample, so that case is compared with a separately run allpass chain instead.
 */
#include "../voice/SignalAnalysis.h"
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/mixers/BodShiftModule.h"
#include "VXD/modules/mixers/BodShiftWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
constexpr int firstShifterInstance = 30;
// Used both to generate the sines and to measure the outputs. The expected frequencies hold only
// if the module works out its shift at this same rate.
constexpr double rate = 44100.0;

// One module with its surroundings and input buffer. The module is given the address of the audio
// member, so a Shifter has to stay where it was built.
struct Shifter
{
    // Must be declared before the module, whose initialiser uses the fixture's globals; members
    // are built in declaration order.
    VoiceModuleFixture fixture;
    TestModule module { *fixture.globals, BodShiftModule::kind, firstShifterInstance, VoiceModuleFixture::Record (BodShiftModule::kind) };
    PortBuffer audio { PortBuffer::layoutBlock };
    // Running sample number, kept across blocks and across calls of Run so that the sine's phase
    // continues. Restarting it would put a jump in the input and spread energy to other
    // frequencies.
    long n = 0;

    // Writes the parameters straight into the state words. Init is left to the caller, which can
    // add more connections first.
    Shifter (float shiftHz, int range = 3, float mixture = 0.5f)
    {
        module.Words().SetFloat (BodShiftWords::range, (float) range);
        module.Words().SetFloat (BodShiftWords::shift, shiftHz);
        module.Words().SetFloat (BodShiftWords::mixture, mixture);
        module.Connect (BodShiftModule::audioInput, &audio);
    }

    /** Output `port` over the last 16384 samples of `blocks` blocks of a sine. */
    std::vector<float> Run (int blocks, double hz, int port)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < frames; ++i, ++n)
                audio.values[i] = 0.5f * (float) std::sin (2.0 * M_PI * hz * (double) n / rate);
            module.Process();
            out.insert (out.end(), module.outputs[port].values, module.outputs[port].values + frames);
        }
        // Needs blocks * frames to be at least 16384, or the start iterator would lie before the
        // buffer. Returning just the tail keeps the module's settling out of the measurement.
        return std::vector<float> (out.end() - 16384, out.end());
    }
};

// Converts an amplitude ratio, not a power ratio: 10 gives 20 dB, and the 30 dB limit used below
// is a ratio of about 31.6.
double Db (double x) { return 20.0 * std::log10 (x); }
} // namespace

TEST (BodShiftModule, EachSidebandOutputRejectsTheOtherByMoreThan30Decibels)
{
    struct Case { double inputHz, shiftHz; };
    // A negative shift swaps the sides: 2000 Hz with -300 puts the upper output at 1700 and the
    // lower at 2300. A shift above the input makes the difference negative, as 500 - 3000 = -2500;
    // a real signal has the same magnitude there as at 2500 Hz.
    for (const Case k : { Case { 1000.0, 200.0 }, Case { 300.0, 100.0 }, Case { 3000.0, 500.0 }, Case { 2000.0, -300.0 },
                          Case { 6000.0, 1000.0 }, Case { 500.0, 3000.0 }, Case { 8000.0, 5000.0 }, Case { 12000.0, -4000.0 } })
    {
        SCOPED_TRACE (testing::Message() << k.inputHz << " Hz shifted " << k.shiftHz);
        const double up = k.inputHz + k.shiftHz, down = k.inputHz - k.shiftHz;
        for (const int port : { BodShiftModule::upperOutput, BodShiftModule::lowerOutput })
        {
            // A fresh module for each port, so that both measurements start from the same state.
            Shifter shifter ((float) k.shiftHz);
            ASSERT_EQ (shifter.module.Init(), 0);
            const std::vector<float> out = shifter.Run (700, k.inputHz, port);
            const double wanted = vexel_test::Magnitude (out, port == BodShiftModule::upperOutput ? up : down, rate);
            const double other = vexel_test::Magnitude (out, port == BodShiftModule::upperOutput ? down : up, rate);
            EXPECT_GT (Db (wanted / other), 30.0) << "port " << port;
            EXPECT_GT (Db (wanted / vexel_test::Magnitude (out, k.inputHz, rate)), 30.0) << "port " << port << ": the input is gone";
        }
    }
}

TEST (BodShiftModule, AtNoShiftBothSidebandsAreHalfTheFirstChain)
{
    Shifter shifter (0.0f);
    ASSERT_EQ (shifter.module.Init(), 0);
    // Reference chain fed the same samples as the module. It carries state from sample to sample,
    // so it is cleared once, before the first block, and not between blocks.
    AllpassChain chain;
    chain.Clear();
    for (int b = 0; b < 20; ++b)
    {
        for (int i = 0; i < frames; ++i, ++shifter.n)
            shifter.audio.values[i] = 0.5f * (float) std::sin (0.05 * (double) shifter.n);
        shifter.module.Process();
        for (int i = 0; i < frames; ++i)
        {
            // Run advances the chain, so it is called once per sample and its result is shared by
            // the three comparisons. The mixed output matches too, because blending two equal
            // sidebands changes nothing.
            const float expected = chain.Run (BodShiftModule::chainACoefficients, shifter.audio.values[i]) * 0.5f;
            ASSERT_FLOAT_EQ (shifter.module.outputs[BodShiftModule::upperOutput].values[i], expected);
            ASSERT_FLOAT_EQ (shifter.module.outputs[BodShiftModule::lowerOutput].values[i], expected);
            ASSERT_FLOAT_EQ (shifter.module.outputs[BodShiftModule::mixedOutput].values[i], expected);
        }
    }
}

TEST (BodShiftModule, EachModulationInputReadsOnlyItsOwnConnections)
{
    // Range 3: shift + 500 v. Input 1's sum of 0.2 moves 100 Hz up to 200 Hz;
    // a connection on input 2 (the mixture) moves nothing of it.
    PortBuffer frequency { PortBuffer::layoutFourValues }, mixture { PortBuffer::layoutFourValues };
    frequency.baseValue = mixture.baseValue = 0.0f;
    // At the connection amount of 8128 this 0.4 arrives as the 0.2 named above, giving 100 + 500 *
    // 0.2 = 200 Hz. At 16256 the mixture's 0.5 arrives whole.
    std::fill (std::begin (frequency.values), std::begin (frequency.values) + 4, 0.4f);
    std::fill (std::begin (mixture.values), std::begin (mixture.values) + 4, 0.5f);
    struct Case { const char* what; bool onFrequency, onMixture; double shift; };
    for (const Case c : { Case { "frequency input", true, false, 200.0 }, Case { "both inputs", true, true, 200.0 },
                          Case { "mixture input alone", false, true, 100.0 } })
    {
        SCOPED_TRACE (c.what);
        Shifter shifter (100.0f, 3, 0.0f);
        if (c.onFrequency)
            shifter.module.Connect (BodShiftModule::frequencyInput, &frequency, 8128);
        if (c.onMixture)
            shifter.module.Connect (BodShiftModule::mixtureInput, &mixture, 16256);
        ASSERT_EQ (shifter.module.Init(), 0);
        const std::vector<float> out = shifter.Run (700, 1000.0, BodShiftModule::upperOutput);
        EXPECT_GT (Db (vexel_test::Magnitude (out, 1000.0 + c.shift, rate) / vexel_test::Magnitude (out, 1000.0 - c.shift, rate)), 30.0);
        // Continues with the same module and the same running phase, this time collecting the
        // mixed output.
        const std::vector<float> mixed = shifter.Run (600, 1000.0, BodShiftModule::mixedOutput);
        // 0 dB means both sidebands are equally strong; a large negative value means that the
        // lower one is nearly absent. With the mixture input alone the shift stays 100, so the
        // pair compared is 900 and 1100 Hz.
        const double lowerShare = Db (vexel_test::Magnitude (mixed, 1000.0 - c.shift, rate) / vexel_test::Magnitude (mixed, 1000.0 + c.shift, rate));
        if (c.onMixture)
        {
            EXPECT_NEAR (lowerShare, 0.0, 1.0) << "a mixture of 0 moved to 0.5 blends both sidebands";
        }
        else
        {
            EXPECT_LT (lowerShare, -30.0) << "mixture 0 is the upper sideband";
        }
    }
}

TEST (BodShiftModule, WithoutConnectionsOrAudioItsOutputsAreSilent)
{
    Shifter shifter (200.0f);
    ASSERT_EQ (shifter.module.Init(), 0);
    // Fills the outputs with a non-zero value first, so the zeros checked below must have been
    // written by Process and cannot be left over.
    for (PortBuffer& out : shifter.module.outputs)
        std::fill (std::begin (out.values), std::end (out.values), 0.3f);
    shifter.module.counts.clear();
    shifter.module.Process();
    for (int port = 0; port < 3; ++port)
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ (shifter.module.outputs[port].values[i], 0.0f);

    // A missing output does not stop the others.
    Shifter partial (200.0f);
    ASSERT_EQ (partial.module.Init(), 0);
    partial.module.slot->SetOutput (BodShiftModule::upperOutput, nullptr);
    // The lower output should still carry 1000 - 200 = 800 Hz and reject 1200 Hz while the upper
    // one has no buffer.
    const std::vector<float> lower = partial.Run (700, 1000.0, BodShiftModule::lowerOutput);
    EXPECT_GT (Db (vexel_test::Magnitude (lower, 800.0, rate) / vexel_test::Magnitude (lower, 1200.0, rate)), 30.0);
}

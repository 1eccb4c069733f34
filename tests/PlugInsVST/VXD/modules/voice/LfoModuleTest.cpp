/*
 * Checks the LFO's rate law on a bare block of state words, then runs whole modules one block at a
 * time and compares output and internal state with separately computed values. The record sets up
 * the words, Init prepares the state, and each Process advances the cycle, the delay and the fade
 * by one block. An LFO with no gate connected runs freely, while a connected gate starts and stops
 * it, so the gate has to be wired before Init.
 */
#include "VoiceModuleFixture.h"
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/voice/LfoModule.h"
#include "VXD/modules/voice/LfoWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int lfoKind = 8;

// Shape, rate, width, sync, delay and fade-in are raw record values; the module's words hold the
// converted ones, which is why tests read times back from there.
std::vector<int16_t> Record (int shape, int rate, int width = 16256, int delay = 0, int fadeIn = 0, int sync = 0)
{
    std::vector<int16_t> r = VoiceModuleFixture::Record (lfoKind);
    r[8] = (int16_t) rate;
    r[9] = (int16_t) shape;
    r[10] = (int16_t) width;
    r[11] = (int16_t) sync;
    r[13] = (int16_t) delay;
    r[14] = (int16_t) fadeIn;
    return r;
}

std::vector<float> RunBlocks (TestModule& lfo, int blocks)
{
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        lfo.Process();
        out.push_back (lfo.outputs[0].values[0]);
    }
    return out;
}
} // namespace

TEST (LfoModule, RatesAreClampedToTheirRange)
{
    vexel_test::StateImage block;
    ModuleStateWords words = block.View();
    struct Case { float rate; float range; float modulation; bool connected; float expected; };
    // The modulation is an exponent: base 256 in the normal range with limits 0.001 and 50, base
    // 32 in the fast range with an upper limit of 800. In the fifth case 20 x 32 x 32 = 20480 is
    // cut to 800.
    const Case cases[] = {
        { 0.0001f, 0.0f, 0.0f, false, 0.001f },
        { 20.0f, 0.0f, 0.0f, false, 20.0f },
        { 20.0f, 0.0f, 1.0f, true, 50.0f },           // 20 x 256 clamped to 50
        { 20.0f, 2.0f, 1.0f, true, 640.0f },          // the fast range: 20 x 32
        { 20.0f, 2.0f, 2.0f, true, 800.0f },
        { 1.0f, 0.0f, -0.5f, true, 1.0f / 16.0f },    // 256^-0.5
        { 1.0f, 0.0f, -10.0f, true, 0.001f },
    };
    for (const Case& c : cases)
    {
        words.SetFloat (LfoWords::rate, c.rate);
        words.SetFloat (LfoWords::rateRange, c.range);
        LfoCore::Inputs inputs;
        inputs.rate = c.modulation;
        inputs.rateConnected = c.connected;
        EXPECT_NEAR (LfoCore::ComputeRate (inputs, words, 120.0f), c.expected, c.expected * 1e-5f) << c.rate << " " << c.modulation;
    }
    // Tempo sync: a note value of 1/4 at 120 BPM, and a negative value in bars.
    words.SetFloat (LfoWords::rateRange, 0.0f);
    words.SetFloat (LfoWords::syncToTempo, 1.0f);
    words.SetFloat (LfoWords::syncedDivision, 0.25f);
    // At 120 BPM there are 2 beats a second, so 0.5 Hz is one cycle in four beats and the 1 Hz
    // below is one cycle in two beats.
    EXPECT_FLOAT_EQ (LfoCore::ComputeRate ({}, words, 120.0f), 0.5f);
    words.SetFloat (LfoWords::syncedDivision, -2.0f);
    EXPECT_FLOAT_EQ (LfoCore::ComputeRate ({}, words, 120.0f), 1.0f);
}

TEST (LfoModule, SquareHoldsHighForItsWidth)
{
    VoiceModuleFixture fixture;
    // 8.305648 Hz (point 9 of 12), width 0.25.
    TestModule lfo (*fixture.globals, lfoKind, 22, Record (LfoCore::square, 16256 * 9 / 12, 16256 * 5 / 10));
    lfo.Init();
    // About 14.5 s, or 120 cycles of some 166 blocks each, so an incomplete last cycle hardly
    // shifts the measured share.
    const std::vector<float> out = RunBlocks (lfo, 20000);
    int high = 0;
    for (float v : out)
    {
        ASSERT_TRUE (v == 0.5f || v == -0.5f) << v;
        high += v > 0.0f ? 1 : 0;
    }
    EXPECT_NEAR ((double) high / (double) out.size(), 0.25, 0.01);
    EXPECT_EQ (lfo.outputs[0].baseValue, 0.5f) << "without an amplitude input the base is 0.5";
}

TEST (LfoModule, FadeInFollowsItsLaw)
{
    VoiceModuleFixture fixture;
    const int fadeColumn = 16256 * 9 / 12;   // between 2293 and 4901 ms
    TestModule lfo (*fixture.globals, lfoKind, 22, Record (LfoCore::square, 8128, 16256, 0, fadeColumn));
    lfo.Init();
    const double fadeIn = lfo.Words().GetFloat (LfoWords::fadeIn);
    // The fade-in time acts as a time constant. One block of 32 samples lasts 32000 / 44100 =
    // 0.7256 ms, and c is the part of the remaining distance covered in it.
    const double c = 1.0 - std::exp (-32000.0 / (44100.0 * fadeIn));
    double fade = 0.0;
    for (int b = 0; b < 20000; ++b)
    {
        lfo.Process();
        // An exponential never quite arrives, so from 0.98 on, after about 3.9 time constants, the
        // fade is set to exactly 1.
        fade = fade < 0.98 ? fade + c * (1.0 - fade) : 1.0;
        ASSERT_NEAR (lfo.As<LfoState>().core.fade, fade, 1e-4) << b;
    }
    EXPECT_EQ (lfo.As<LfoState>().core.fade, 1.0f);
}

TEST (LfoModule, DelayKeepsTheOutputSilentThenRestartsTheCycle)
{
    VoiceModuleFixture fixture;
    TestModule lfo (*fixture.globals, lfoKind, 22, Record (LfoCore::ramp, 8128, 16256, 16256 * 4 / 12));
    lfo.Init();
    const double delay = lfo.Words().GetFloat (LfoWords::delay);
    EXPECT_NEAR (delay, 109.5, 0.1);
    const int delayBlocks = (int) std::ceil (delay / fixture.globals->blockMilliseconds);
    const std::vector<float> out = RunBlocks (lfo, delayBlocks + 3);
    // The delay is about 151 blocks. The block in which it runs out is left out of the check, as
    // the output may already move there.
    for (int b = 0; b + 1 < delayBlocks; ++b)
        ASSERT_EQ (out[(size_t) b], 0.0f) << b;
    EXPECT_TRUE (lfo.As<LfoState>().core.delayDone != 0);
    EXPECT_NE (out.back(), 0.0f);
}

TEST (LfoModule, GateEdgesStartAndStopIt)
{
    VoiceModuleFixture fixture;
    TestModule lfo (*fixture.globals, lfoKind, 22, Record (LfoCore::ramp, 16256 * 6 / 12));
    PortBuffer gate (PortBuffer::layoutFourValues);
    lfo.Connect (LfoModule::gateInput, &gate);
    lfo.Init();
    RunBlocks (lfo, 30);
    // A connected gate that is low keeps the LFO stopped, unlike an unconnected one.
    EXPECT_EQ (lfo.As<LfoState>().running, 0);
    const float before = lfo.As<LfoState>().core.value;
    gate.values[0] = 1.0f;
    RunBlocks (lfo, 1);
    EXPECT_EQ (lfo.As<LfoState>().running, 1);
    EXPECT_LT (lfo.As<LfoState>().core.value, before) << "a rising gate restarts the ramp";
    gate.values[0] = 0.0f;
    RunBlocks (lfo, 1);
    EXPECT_EQ (lfo.As<LfoState>().running, 0);

    // With messaging on and no kernel to take the report, the report is skipped.
    lfo.Words().SetBits (LfoWords::messaging, (2u << 16) | 1u);
    RunBlocks (lfo, 10);
    // Ten blocks have passed, so a counter that were never reset or held would exceed this bound.
    EXPECT_LE (lfo.As<LfoState>().messageCounter, 3u);
}

/*
 * Feeds a five-channel mixer known blocks and checks the sum it writes, how its gain moves between
 * blocks, and which error codes it raises when an output is missing. Channel gains come from the
 * record a module is built with, connection amounts from Connect, and the level from an input read
 * at run time. Ramps carry over from one Process call to the next, so the number and order of
 * those calls are part of what is tested.
 */
#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/mixers/MiniMixerModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int miniMixerKind = 9;
constexpr int firstMixerInstance = 24;

// Starts from the fixture's record and overwrites the columns from 7 on, one per channel in order,
// so { 8128, 0, 16256 } sets channel 0 to half, channel 1 to nothing and channel 2 to full gain.
// The list must end inside the record.
std::vector<int16_t> Record (std::initializer_list<int> gains)
{
    std::vector<int16_t> r = VoiceModuleFixture::Record (miniMixerKind);
    int column = 7;
    for (int gain : gains)
        r[(size_t) column++] = (int16_t) gain;
    return r;
}

/** A block of `value` x (j + 1) on every frame j, so that each input is told apart by its scale. */
void FillRamp (PortBuffer& buffer, float value)
{
    for (int j = 0; j < 32; ++j)
        buffer.values[j] = value * (float) (j + 1);
}
} // namespace

TEST (MiniMixerModule, SumsItsChannelsByGainAndAmount)
{
    VoiceModuleFixture fixture;
    PortBuffer a (PortBuffer::layoutBlock), b (PortBuffer::layoutBlock), c (PortBuffer::layoutBlock);
    FillRamp (a, 1.0f);
    FillRamp (b, 10.0f);
    FillRamp (c, 100.0f);

    struct Case
    {
        const char* what;
        std::vector<int16_t> record;
        int amountA, amountC;
        float expectedPerFrame; // output frame j = this x (j + 1)
    };
    // 16256 acts as 1.0 here, 8128 as 0.5 and 4064 as 0.25. In the second row that gives 1 x 0.5 +
    // 10 x 1 + 100 x 0.25 = 35.5 on frame 0. The second input is connected without an amount,
    // which counts as full.
    const Case cases[] = {
        { "one channel at full gain and amount passes its input", Record ({ 16256 }), 16256, 0, 1.0f },
        { "gains and amounts scale each channel", Record ({ 8128, 0, 16256, 0, 4064 }), 16256, 16256, 0.5f + 10.0f + 25.0f },
        { "a connection at half its amount gives half", Record ({ 16256, 0, 16256, 0, 16256 }), 8128, 8128, 0.5f + 10.0f + 50.0f },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE (k.what);
        TestModule mixer (*fixture.globals, miniMixerKind, firstMixerInstance, k.record);
        // Channels 2 and 4 have no connection and read silence.
        mixer.Connect (0, &a, k.amountA);
        if (k.amountC > 0)
        {
            mixer.Connect (2, &b);
            mixer.Connect (4, &c, k.amountC);
        }
        ASSERT_EQ (mixer.Init(), 0);
        // The first block takes its gains at once; the next ones keep them.
        for (int block = 0; block < 2; ++block)
        {
            mixer.Process();
            for (int j = 0; j < 32; ++j)
                ASSERT_NEAR (mixer.outputs[0].values[j], k.expectedPerFrame * (float) (j + 1), 1e-3f) << block << " " << j;
        }
    }
}

TEST (MiniMixerModule, ALevelChangeRampsAcrossOneBlock)
{
    VoiceModuleFixture fixture;
    PortBuffer audio (PortBuffer::layoutBlock), level (PortBuffer::layoutFourValues);
    // With a constant input of 1 the output is the gain itself, so the ramp can be read frame by
    // frame.
    std::fill (std::begin (audio.values), std::end (audio.values), 1.0f);
    TestModule mixer (*fixture.globals, miniMixerKind, firstMixerInstance, Record ({ 16256 }));
    mixer.Connect (0, &audio);
    mixer.Skip (4);
    mixer.Connect (MiniMixerModule::levelInput, &level);
    ASSERT_EQ (mixer.Init(), 0);

    // Level a = max (0, 4 S + 1): S = 0 gives 1, S = 0.25 gives 2, S = -0.5 gives silence.
    level.values[0] = 0.0f;
    mixer.Process();
    // A ramp up from 0 would still be at 31/32 on this frame; exactly 1 shows that the first block
    // starts at its level.
    EXPECT_FLOAT_EQ (mixer.outputs[0].values[31], 1.0f);
    level.values[0] = 0.25f;
    mixer.Process();
    // The new level is reached only at the start of the next block: frame 31 reads 1 + 31/32 =
    // 1.96875.
    for (int j = 0; j < 32; ++j)
        EXPECT_NEAR (mixer.outputs[0].values[j], 1.0f + (float) j / 32.0f, 1e-5f) << "from 1 toward 2, frame " << j;
    level.values[0] = -0.5f;
    mixer.Process();
    // The block before this one still ramps from 2 down to 0, so silence can be expected only from
    // the second.
    mixer.Process();
    for (float v : mixer.outputs[0].values)
        EXPECT_EQ (v, 0.0f);
}

TEST (MiniMixerModule, WithoutConnectionsItWritesSilenceAndWithoutAnOutputItIsAFatalError)
{
    VoiceModuleFixture fixture;
    TestModule mixer (*fixture.globals, miniMixerKind, firstMixerInstance, Record ({ 16256 }));
    ASSERT_EQ (mixer.Init(), 0);
    // Filled with 0.5 beforehand, so the zeros show that the mixer wrote its output rather than
    // left it alone.
    std::fill (std::begin (mixer.outputs[0].values), std::end (mixer.outputs[0].values), 0.5f);
    mixer.Process();
    for (float v : mixer.outputs[0].values)
        EXPECT_EQ (v, 0.0f);

    EngineFatalError fatal;
    fixture.globals->fatalError = &fatal;
    mixer.slot->SetOutput (0, nullptr);
    mixer.Process();
    EXPECT_TRUE (fatal.IsStopped());
    EXPECT_EQ (fatal.GetCodes().first, 50);
    EXPECT_EQ (fatal.GetCodes().second, 14);
}

TEST (MiniMixerModule, AGainStageWithoutAnOutputIsAFatalError)
{
    VoiceModuleFixture fixture;
    EngineFatalError fatal;
    fixture.globals->fatalError = &fatal;
    TestModule mixer (*fixture.globals, miniMixerKind, firstMixerInstance, Record ({ 16256 }));
    ASSERT_EQ (mixer.Init(), 0);
    const float* in[MiniMixerModule::channelCount] { SilentSamples(), SilentSamples(), SilentSamples(), SilentSamples(), SilentSamples() };
    const float amounts[MiniMixerModule::channelCount] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // Called directly because Process reports a missing output itself, as 50 and 14, whereas this
    // stage has the codes 32 and 15. The inputs are valid silent samples, which leaves the null
    // output as the one thing to report.
    MiniMixerModule::ApplyGains (mixer.As<MiniMixerState>(), nullptr, in, amounts, 1.0f);
    EXPECT_TRUE (fatal.IsStopped());
    EXPECT_EQ (fatal.GetCodes().first, 32);
    EXPECT_EQ (fatal.GetCodes().second, 15);
}

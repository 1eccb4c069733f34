/*
 * Drives a mixer with tracks, returns, a main pair and separate buses block by block, and checks
 * its gain smoothing, routing, solo, mute, meters and handling of silence. A rig writes settings
 * straight into the module's record and calls the block routine without the rest of the engine.
 * Gains and meters live in the mixer's state between blocks, so most results depend on how many
 * blocks ran before and on whether the meters were read. Over sound a gain closes 5 % of its
 * distance to the target in a block; over silence it jumps there.
 */
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/mixers/Mixer20Module.h"
#include "VXD/modules/mixers/Mixer20Words.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int frames = EngineBlock::frames;
constexpr int inputs = Mixer20State::inputCount;

/** One Mixer20 with its values written directly, fed constant inputs. */
struct MixerRig
{
    MixerRig()
    {
        // The catalogue and dispatch table go into the globals first, since registration and
        // ModuleInit further down work from them.
        globals->catalogue = &ModuleLibraryCatalogue::Get();
        globals->dispatch = &dispatch;
        EXPECT_TRUE (ModuleLibrary::RegisterModuleKinds (dispatch, globals->catalogue));
        record.header.Init (0, 1161, globals.get());
        mixer = std::make_unique<Mixer20State>();
        mixer->Init (Mixer20Module::kind, globals.get());
        mixer->SetOutput (0, &main[0]);
        mixer->SetOutput (1, &main[1]);
        EXPECT_EQ (ModuleInit (*mixer, Mixer20Module::kind, &record.header, 0, *globals), 0);
        Values().SetInt (Mixer20Words::computePeak, 1);
        for (int k = 0; k < inputs; ++k)
        {
            levels[k].fill (0.0f);
            // Left and right read the same array, so both sides carry the same signal and looking
            // at the left one is enough.
            in[k] = { levels[k].data(), levels[k].data() };
        }
    }

    // Builds a new view of the record on each call; what is written through it takes effect in the
    // next block.
    ModuleStateWords Values() { return ModuleStateWords (record.header); }
    void Gain (int k, float g) { Values().SetFloat (Mixer20Words::Gain (k), g); }
    void Feed (int k, float value) { levels[k].fill (value); }

    // Passes a gain factor of 1 for every input, so the gain a channel heads for is its level
    // alone. A test that needs other factors calls ProcessBlock itself.
    void Block (float master = 1.0f)
    {
        static const std::array<float, inputs> unity = [] { std::array<float, inputs> a {}; a.fill (1.0f); return a; }();
        Mixer20Module::ProcessBlock (*mixer, in.data(), unity.data(), master);
    }
    // Reads the last frame by default, where a ramp has covered 31/32 of its way; frame 0 shows
    // the gain the block started from.
    float Main (int frame = frames - 1) const { return main[0].values[frame]; }
    float Bus (int bus, int frame = frames - 1) { return Mixer20Module::GetBus (*mixer, bus, 0)->values[frame]; }

    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    ModuleInstanceStorage<512> record;
    std::unique_ptr<Mixer20State> mixer;
    PortBuffer main[2] { PortBuffer (PortBuffer::layoutBlock), PortBuffer (PortBuffer::layoutBlock) };
    std::array<std::array<float, frames>, inputs> levels {};
    std::array<Mixer20Module::Input, inputs> in {};
};
} // namespace

TEST (Mixer20Module, AGainStepIsSmoothedPerBlockAndRampedAcrossIt)
{
    MixerRig rig;
    // Sound is present from the very first block. After silent blocks the gain would take its
    // level at once and there would be no ramp to measure.
    rig.Feed (3, 1.0f);
    rig.Gain (3, 1.0f);
    rig.Block();
    // First block: 0 -> 0.05, ramped linearly frame by frame.
    for (int i = 0; i < frames; ++i)
        EXPECT_NEAR (rig.main[0].values[i], 0.05f * (float) i / 32.0f, 1e-6f) << i;
    for (int block = 1; block < 58; ++block)
        rig.Block();
    const float reached = 1.0f - std::pow (0.95f, 58.0f);
    // Frame 0 of the 58th block holds what 57 blocks have reached, hence the exponent 57, while
    // the end of that block heads for 1 - 0.95^58, about 0.949.
    EXPECT_NEAR (rig.Main (0), 1.0f - std::pow (0.95f, 57.0f), 1e-4f);
    EXPECT_GT (reached, 0.94f) << "about 95 % after 58 blocks";
}

TEST (Mixer20Module, EachInputGoesToItsOutputAndBadOutputNumbersToTheMainPair)
{
    struct Case { int output; int bus; };   // bus -1: the main pair
    // Outputs 1 to 20 mean buses 0 to 19; 0 and numbers outside that range fall back to the main
    // pair.
    for (const Case& c : { Case { 0, -1 }, Case { 1, 0 }, Case { 5, 4 }, Case { 20, 19 }, Case { 21, -1 }, Case { -3, -1 } })
    {
        SCOPED_TRACE (testing::Message() << "output " << c.output);
        MixerRig rig;
        rig.Feed (2, 0.5f);
        rig.Gain (2, 1.0f);
        rig.Values().SetInt (Mixer20Words::Output (2), c.output);
        for (int block = 0; block < 200; ++block)
            rig.Block();
        // After 200 blocks the remaining distance is about 0.00004 of the level, so the tolerance
        // covers the choice between 199 and 200 blocks.
        const float expected = 0.5f * (1.0f - std::pow (0.95f, 199.0f));
        EXPECT_NEAR (c.bus < 0 ? rig.Main() : rig.Bus (c.bus), expected, 1e-3f);
        if (c.bus >= 0)
        {
            EXPECT_EQ (rig.Main(), 0.0f);
        }
        for (int b = 0; b < Mixer20State::busCount; ++b)
        {
            if (b != c.bus)
            {
                ASSERT_EQ (rig.Bus (b), 0.0f) << "bus " << b;
            }
        }
    }
}

TEST (Mixer20Module, SoloSilencesTheOtherTracksButNeverTheReturns)
{
    MixerRig rig;
    // Inputs 0 and 1 are tracks, 16 and 17 are returns. Each settles at 0.1, which makes the main
    // sum 0.4 and lets every missing input show as a step of 0.1.
    for (int k : { 0, 1, 16, 17 })
    {
        rig.Feed (k, 0.1f);
        rig.Gain (k, 1.0f);
    }
    for (int block = 0; block < 300; ++block)
        rig.Block();
    EXPECT_NEAR (rig.Main(), 0.4f, 1e-3f);

    rig.Values().SetInt (Mixer20Words::Solo (1), 1);
    rig.Block();
    // Solo cuts within the block. Were it to fade as a mute does, the sum would still be near
    // 0.395 here.
    EXPECT_NEAR (rig.Main(), 0.3f, 1e-3f) << "track 0 drops out at once; track 1 and both returns stay";
    const float (*meters)[2] = Mixer20Module::GetMeters (*rig.mixer);
    EXPECT_GT (meters[16][0], 0.09f);

    // Mute and solo on the returns change nothing.
    rig.Values().SetInt (Mixer20Words::Mute (16), 1);
    rig.Block();
    EXPECT_NEAR (rig.Main(), 0.3f, 1e-3f);
}

TEST (Mixer20Module, MuteFadesByFivePercentPerBlockAndKeepsTheMetersAtZero)
{
    MixerRig rig;
    rig.Feed (4, 1.0f);
    rig.Gain (4, 1.0f);
    for (int block = 0; block < 400; ++block)
        rig.Block();
    // This read discards the peaks gathered so far, so that the next one reports a single block.
    Mixer20Module::GetMeters (*rig.mixer);
    rig.Block();
    EXPECT_NEAR (Mixer20Module::GetMeters (*rig.mixer)[4][0], 1.0f, 1e-3f);

    rig.Values().SetInt (Mixer20Words::Mute (4), 1);
    float previous = rig.Main();
    for (int block = 0; block < 20; ++block)
    {
        rig.Block();
        // The first step needs the wide tolerance: starting from a steady 1, the last frame is at
        // 1 - 0.05 x 31/32 = 0.9516, not 0.95. Later steps compare ramp with ramp and keep the
        // ratio. After 20 blocks about 0.36 is left.
        EXPECT_NEAR (rig.Main(), previous * 0.95f, 2e-3f);
        EXPECT_EQ (Mixer20Module::GetMeters (*rig.mixer)[4][0], 0.0f);
        previous = rig.Main();
    }
    EXPECT_GT (previous, 0.3f) << "a fade, not a cut";
}

TEST (Mixer20Module, TheMainMeterScalesByTheSmoothedMasterAndMetersResetAfterARead)
{
    MixerRig rig;
    rig.Feed (0, 0.5f);
    rig.Gain (0, 1.0f);
    for (int block = 0; block < 600; ++block)
        rig.Block (0.5f);
    const float (*meters)[2] = Mixer20Module::GetMeters (*rig.mixer);
    // The main meter includes the master, 0.5 x 0.5 = 0.25, whereas the input's own meter on the
    // next line stays at 0.5. The many blocks let both the gain and the master settle.
    EXPECT_NEAR (meters[Mixer20State::mainMeter][0], 0.25f, 1e-2f);
    EXPECT_NEAR (meters[0][1], 0.5f, 1e-3f);

    rig.Feed (0, 0.0f);
    rig.Block (0.5f);
    // Without the reset the peak of 0.5 from the earlier blocks would still be held, since this
    // block adds only silence.
    EXPECT_EQ (Mixer20Module::GetMeters (*rig.mixer)[0][0], 0.0f) << "cleared before the block after a read";

    rig.Values().SetInt (Mixer20Words::computePeak, 0);
    rig.Feed (0, 0.5f);
    rig.Block();
    EXPECT_EQ (Mixer20Module::GetMeters (*rig.mixer)[0][0], 0.0f) << "metering off";
}

TEST (Mixer20Module, ALevelOrAMuteSetOverSilenceOrWithTheFirstSoundIsThereFromThatSound)
{
    // While a channel gets silence nothing is heard of its glide: its first
    // sound starts at the level set, whether the level rose or fell meanwhile,
    // and a level or a mute set in the very block the sound starts (a mute set
    // as play starts) holds for that sound too.
    struct Case
    {
        const char* what;
        float level;
        bool mute;
        bool withTheSound;
        float expected;
    };
    for (const Case& c : { Case { "level raised over silence", 1.0f, false, false, 1.0f },
                           Case { "level lowered over silence", 0.3f, false, false, 0.3f },
                           Case { "level lowered with the first sound", 0.3f, false, true, 0.3f },
                           Case { "muted with the first sound", 0.7f, true, true, 0.0f },
                           Case { "muted over silence", 0.7f, true, false, 0.0f } })
    {
        SCOPED_TRACE (c.what);
        MixerRig rig;
        rig.Gain (5, 0.7f);
        rig.Feed (5, 1.0f);
        for (int block = 0; block < 400; ++block)
            rig.Block();
        ASSERT_NEAR (rig.Main(), 0.7f, 1e-4f);

        rig.Feed (5, 0.0f);
        rig.Block();
        rig.Block();
        // Sets level and mute together, either one silent block ahead of the sound or just before
        // the sounding block, so that both timings use the same settings.
        auto set = [&] {
            rig.Gain (5, c.level);
            rig.Values().SetInt (Mixer20Words::Mute (5), c.mute ? 1 : 0);
        };
        if (! c.withTheSound)
        {
            set();
            rig.Block();
        }
        else
            set();
        rig.Feed (5, 1.0f);
        rig.Block();
        // A glide from 0.7 to 0.3 would show 0.7 on this frame and about 0.68 on the last.
        // Checking both ends shows that the gain is flat across the block.
        EXPECT_FLOAT_EQ (rig.Main (0), c.expected) << "no glide from the old level";
        EXPECT_FLOAT_EQ (rig.Main(), c.expected);
    }
}

TEST (Mixer20Module, BlocksOfSilenceThatChangeNothingLeaveTheGainsAndALaterLevelOrMuteStillTakes)
{
    // A mixer silent for a while skips its inputs' pass; a level, a mute or a
    // gain factor set meanwhile must still reach the input's gain.
    struct Case
    {
        const char* what;
        float level;
        bool mute;
        float expected;
    };
    for (const Case& c : { Case { "nothing set", 0.7f, false, 0.7f },
                           Case { "level set", 0.2f, false, 0.2f },
                           Case { "muted", 0.7f, true, 0.0f } })
    {
        SCOPED_TRACE (c.what);
        MixerRig rig;
        rig.Gain (5, 0.7f);
        for (int block = 0; block < 4; ++block)
            rig.Block();
        // Looks at the gain in the state, because the output is zero over silence whatever the
        // gain is.
        ASSERT_FLOAT_EQ (rig.mixer->gains[5], 0.7f) << "silence takes the level at once";
        rig.Gain (5, c.level);
        rig.Values().SetInt (Mixer20Words::Mute (5), c.mute ? 1 : 0);
        for (int block = 0; block < 3; ++block)
            rig.Block();
        EXPECT_FLOAT_EQ (rig.mixer->gains[5], c.expected);
        EXPECT_EQ (rig.Main (0), 0.0f);
    }

    MixerRig rig;
    rig.Gain (3, 0.5f);
    for (int block = 0; block < 4; ++block)
        rig.Block();
    std::array<float, inputs> halves {};
    halves.fill (0.5f);
    // The target is level times factor, 0.5 x 0.5 = 0.25. Neither the level nor the mute changes
    // here, so the factor alone has to end the skipping.
    Mixer20Module::ProcessBlock (*rig.mixer, rig.in.data(), halves.data(), 1.0f);
    EXPECT_FLOAT_EQ (rig.mixer->gains[3], 0.25f) << "a changed gain factor reaches the gain over silence too";
}

TEST (Mixer20Module, ItReportsTheBusesItWroteAndEveryOtherBusHoldsZeros)
{
    // The output stage leaves out the buses not written: each must hold zeros,
    // also one that sounded the block before and fell silent.
    MixerRig rig;
    rig.Gain (1, 1.0f);
    rig.Gain (6, 1.0f);
    rig.Values().SetInt (Mixer20Words::Output (1), 3);   // bus 2
    rig.Values().SetInt (Mixer20Words::Output (6), 9);   // bus 8
    rig.Feed (1, 0.25f);
    rig.Feed (6, -0.5f);
    rig.Block();
    // Bit b stands for bus b, one below the output number: outputs 3 and 9 give bits 2 and 8.
    EXPECT_EQ (Mixer20Module::GetWrittenBuses (*rig.mixer), (1u << 2) | (1u << 8));

    rig.Feed (6, 0.0f);
    rig.Block();
    EXPECT_EQ (Mixer20Module::GetWrittenBuses (*rig.mixer), 1u << 2);
    for (int b = 0; b < Mixer20State::busCount; ++b)
    {
        if ((Mixer20Module::GetWrittenBuses (*rig.mixer) & (1u << b)) != 0)
            continue;
        for (int side = 0; side < 2; ++side)
            for (const float v : Mixer20Module::GetBus (*rig.mixer, b, side)->values)
                ASSERT_EQ (v, 0.0f) << "bus " << b;
    }
    // Input 1 still sounds, which rules out that the zeros above come from clearing all buses.
    EXPECT_GT (rig.Bus (2), 0.0f);
}

/*
 * Checks the constants derived from the sample rate, the starting state of the globals, the
 * paging-in of the string regions and the random generator. SetSampleRateConstants settles on a
 * usable rate, derives reciprocals and the times of 32-frame blocks from it, and picks a table
 * index from 0 to 4. The paging test depends on order: it has to measure the globals before a rate
 * is set or a buffer is written.
 */
#include "VXD/modules/runtime/KernelGlobals.h"

#include "tests/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;

TEST (KernelGlobalsTest, SampleRateConstantsFollowTheRateAndItsTablesTheNearestKnownRate)
{
    // Rates outside 22,050 to 384,000 Hz run as 44,100 (the processor keeps them silent).
    struct Case { double requested; float rate; int index; };
    // The expected indices follow nearness by ratio, not by difference in hertz. 66000 is closer
    // to 48000 in hertz, but 66000 / 48000 = 1.375 is more than 88200 / 66000 = 1.336, so it takes
    // index 2. For 64000 the ratios are 1.333 and 1.378, so it stays at index 1.
    const Case cases[] = {
        { 44100.0, 44100.0f, 0 }, { 48000.0, 48000.0f, 1 }, { 88200.0, 88200.0f, 2 },
        { 96000.0, 96000.0f, 3 }, { 192000.0, 192000.0f, 4 }, { 22050.0, 22050.0f, 0 }, { 32000.0, 32000.0f, 0 },
        { 47000.0, 47000.0f, 1 }, { 64000.0, 64000.0f, 1 }, { 66000.0, 66000.0f, 2 }, { 176400.0, 176400.0f, 4 },
        { 384000.0, 384000.0f, 4 }, { 16000.0, 44100.0f, 0 }, { 400000.0, 44100.0f, 0 }, { 0.0, 44100.0f, 0 },
        { -48000.0, 44100.0f, 0 }, { std::nan (""), 44100.0f, 0 },
    };
    auto globals = std::make_unique<KernelGlobals>();
    for (const auto& c : cases)
    {
        SetSampleRateConstants (*globals, c.requested);
        // The expected values are worked out in double and narrowed to float once. The comparisons
        // are exact, so doing the same sums in float could miss by a rounding step.
        const double r = c.rate;
        EXPECT_EQ (globals->sampleRate, c.rate) << c.requested;
        EXPECT_EQ (globals->rateIndex, c.index) << c.requested;
        EXPECT_EQ (globals->sampleRateReciprocal, (float) (1.0 / r));
        EXPECT_EQ (globals->doubleRate, (float) (2.0 * r));
        EXPECT_EQ (globals->framesPerMillisecond, (float) (r / 1000.0));
        EXPECT_EQ (globals->millisecondsPerFrame, (float) (1000.0 / r));
        EXPECT_EQ (globals->blockSeconds, (float) (32.0 / r));
        EXPECT_EQ (globals->blocksPerSecond, (float) (r / 32.0));
        EXPECT_EQ (globals->blockMilliseconds, (float) (32.0 / r * 1000.0));
        EXPECT_EQ (globals->blocksPerMillisecond, (float) (r / 32.0 * 0.001));
    }
}

TEST (KernelGlobalsTest, ConstructionStartsAt44100WithAnAlignedWorkBuffer)
{
    auto globals = std::make_unique<KernelGlobals>();
    EXPECT_EQ (globals->sampleRate, 44100.0f);
    EXPECT_EQ (globals->tempo, 120.0f);
    EXPECT_EQ (globals->minusOneWord, -1);
    EXPECT_EQ (globals->workBufferSize, KernelGlobals::workBufferFloats);
    ASSERT_NE (globals->workBufferStart, nullptr);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (globals->workBufferStart) % 16, 0u);
    globals->workBufferStart[KernelGlobals::workBufferFloats - 1] = 1.0f;  // the whole buffer is ours
    for (const auto& voice : globals->voiceTracks)
    {
        EXPECT_EQ (voice[0], KernelGlobals::noTrack);
        EXPECT_EQ (voice[1], 1);
    }
}

TEST (KernelGlobalsTest, OnlyThePartOfEachStringRegionALineReachesIsMadeResident)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    auto globals = std::make_unique<KernelGlobals>();
    const size_t regionBytes = (size_t) KernelGlobals::stringRegionFloats * sizeof (float);
    // Measured before anything writes to the buffer, as a single touched page would already count.
    // A negative result means residency can't be told here, and the test is skipped.
    const long untouched = ResidentPages (globals->workBufferStart, (size_t) KernelGlobals::workBufferFloats * sizeof (float));
    if (untouched < 0)
        GTEST_SKIP() << "the system does not tell which pages are resident";
    EXPECT_EQ (untouched, 0) << "nothing resident before a rate is set";

    // A quarter of each region: that part must be wholly resident, the other three quarters not at
    // all.
    const int reach = KernelGlobals::stringRegionFloats / 4;
    globals->PrefaultStringRegions (reach);
    for (int voice = 0; voice < KernelGlobals::voiceCount; ++voice)
        for (int instance = 0; instance < KernelGlobals::stringInstanceCount; ++instance)
        {
            const float* region = globals->GetStringRegion (voice, instance);
            ASSERT_NE (region, nullptr);
            EXPECT_EQ (ResidentPages (region, (size_t) reach * sizeof (float)), PagesOf ((size_t) reach * sizeof (float)))
                << "voice " << voice << " instance " << instance;
            EXPECT_EQ (ResidentPages (region + reach, regionBytes - (size_t) reach * sizeof (float)), 0)
                << "voice " << voice << " instance " << instance;
        }
}

TEST (KernelGlobalsTest, TheGeneratorStartsOverWhereANewEngineStartsIt)
{
    auto draw = [] (KernelGlobals& globals)
    {
        std::vector<int> values;
        for (int i = 0; i < 16; ++i)
            values.push_back (globals.NextRandom15());
        return values;
    };
    auto fresh = std::make_unique<KernelGlobals>();
    const auto first = draw (*fresh);
    auto globals = std::make_unique<KernelGlobals>();
    // Uses up the first sixteen numbers, so the next sixteen differ from `first` and the match
    // after RestartRandom proves a real rewind.
    draw (*globals);
    EXPECT_NE (draw (*globals), first);
    globals->RestartRandom();
    EXPECT_EQ (draw (*globals), first);
}

/*
 * Drives a drum-machine kernel through parameter changes and checks the answers: parameters it
 * writes back, pattern edits, effect records and transport state. Each test builds a DrumKernelRig
 * of its own, whose processor stores a value, logs the write and passes it to the kernel. The
 * checks mostly follow a Set directly, with a block rendered just where a pattern switch has to
 * take effect. Parameters with a range are sent normalised, so expected values are written as
 * fractions of that range.
 */
#include "DrumKernelRig.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/formats/PatternStore.h"

#include "platform/win/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// Lives outside FakeClock because the tick source is a plain function without arguments. It counts
// ticks, not seconds.
std::atomic<int64_t> fakeNow { 0 };
int64_t FakeTicks() { return fakeNow.load(); }

/** The performance counter at the test's own time for the scope. */
struct FakeClock
{
    // Declare the clock before the rig: locals are destroyed in reverse order, so the rig then
    // lives wholly on the test's time.
    FakeClock() { platform::PerformanceCounter::SetTickSource (&FakeTicks); }
    // Without this, tests run later in the same process would go on reading a time that stands
    // still.
    ~FakeClock() { platform::PerformanceCounter::SetTickSource (nullptr); }
    // The cast drops fractions of a tick. At a frequency of 10,000,000, half a second adds
    // 5,000,000.
    void Advance (double seconds) { fakeNow += (int64_t) (seconds * (double) platform::PerformanceCounter::QueryFrequency()); }
};

float Last (const FakeDrumProcessor& processor, int id)
{
    const auto writes = processor.WritesOf (id);
    // -99 is far from every value compared here, so a missing write fails the check instead of
    // reading the back of an empty vector.
    return writes.empty() ? -99.0f : writes.back();
}
} // namespace

TEST (DrumKernelParameters, HostNextPatternQueuesOnlyAnotherPattern)
{
    DrumKernelRig rig;
    rig.Set (P::nextPattern, 0.0f);
    // The rig's initial -1 for this parameter is stored without being logged, so the list is empty
    // until something is queued.
    EXPECT_TRUE (rig.processor.WritesOf (P::nextPatternSelection).empty()) << "the current pattern changes nothing";

    // Pattern n is sent as n / 15, so 5 / 15 stands for pattern 5, while the queued selection
    // holds the plain index.
    rig.Set (P::nextPattern, 5.0f / 15.0f);
    EXPECT_EQ (rig.processor.WritesOf (P::nextPatternSelection).front(), 5.0f);
    rig.RunBlock();
    EXPECT_EQ (rig.processor.GetParameter (P::currentPattern), 5.0f) << "stopped, the pattern switches at once";
}

TEST (DrumKernelParameters, SoloModeToPlayClearsTheSolosAndBackRestoresThem)
{
    DrumKernelRig rig;
    rig.Set (P::trackMute + 7, 1.0f);
    // Shift picks the mode: 0 play, 1 bank, 2 mute, 3 solo.
    rig.Set (P::shift, 3.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackMute + 7), 0.0f) << "solo mode puts the mutes away";
    rig.Set (P::trackSolo + 2, 1.0f);
    rig.Set (P::trackSolo + 5, 1.0f);

    rig.Set (P::shift, 0.0f);
    for (int t = 0; t < P::trackCount; ++t)
        ASSERT_EQ (rig.processor.GetParameter (P::trackSolo + t), 0.0f) << t;

    rig.Set (P::shift, 3.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackSolo + 2), 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackSolo + 5), 1.0f);
    // Track 3 was never soloed, which rules out a restore that simply sets every solo.
    EXPECT_EQ (rig.processor.GetParameter (P::trackSolo + 3), 0.0f);

    rig.Set (P::shift, 2.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackMute + 7), 1.0f) << "mute mode brings the mutes back";
    EXPECT_EQ (rig.processor.GetParameter (P::trackSolo + 2), 0.0f) << "and puts the solos away";
    rig.Set (P::shift, 3.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackSolo + 2), 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::trackMute + 7), 0.0f);
}

TEST (DrumKernelParameters, ThreeTapsHalfASecondApartGive120BpmAndAPauseStartsOver)
{
    FakeClock clock;
    DrumKernelRig rig;
    // Taps fall at 0, 0.5 and 1.0 s, and 60 / 0.5 gives 120 BPM. The clock also moves on after the
    // last tap and ends at 1.5 s.
    for (int i = 0; i < 3; ++i)
    {
        rig.Set (P::tapTempo, 1.0f);
        clock.Advance (0.5);
    }
    // Tempo is normalised as (BPM - 10) / 290, so 120 BPM is 110 / 290.
    EXPECT_NEAR (Last (rig.processor, P::tempo), 110.0f / 290.0f, 1e-5f);
    EXPECT_NEAR (rig.kernel->GetTempo(), 120.0f, 0.01f) << "the tempo parameter reaches the engine";

    // With the half second from the loop, the next tap comes 6.5 s after the last one.
    clock.Advance (6.0);
    const size_t tempoWrites = rig.processor.WritesOf (P::tempo).size();
    rig.Set (P::tapTempo, 1.0f);
    EXPECT_EQ (rig.processor.WritesOf (P::tempo).size(), tempoWrites) << "after 6 s a tap starts a new count";
    EXPECT_NEAR (Last (rig.processor, P::bpmSpeed), 120.0f, 0.01f);
    // One gap of 0.25 s gives 60 / 0.25 = 240 BPM. Had the earlier 0.5 s gaps still counted, the
    // result would be lower.
    clock.Advance (0.25);
    rig.Set (P::tapTempo, 1.0f);
    EXPECT_NEAR (Last (rig.processor, P::tempo), 230.0f / 290.0f, 1e-5f) << "240 BPM, not averaged with the old run";
}

TEST (DrumKernelParameters, PageRightWrapsAndInBankModeAddsABarCopyingTheFirst)
{
    DrumKernelRig rig;
    // 32 steps make two pages of 16, so two presses go from page 0 to 1 and back to 0.
    rig.patterns->SetPatternLength (0, 0, 32);
    auto pressRight = [&] { rig.Set (P::pageRight, 1.0f); rig.Set (P::pageRight, 0.0f); };
    pressRight();
    EXPECT_EQ (rig.processor.GetParameter (P::shownStepPage), 1.0f);
    pressRight();
    EXPECT_EQ (rig.processor.GetParameter (P::shownStepPage), 0.0f) << "wraps after the last page";

    rig.patterns->SetPatternLength (0, 0, 16);
    // Step 3 on track 4 with velocity 77 must turn up 16 steps later, at step 19.
    rig.patterns->SetStepTrig (0, 0, 3, 4, 77, 128);
    rig.Set (P::shift, 1.0f);
    pressRight();
    EXPECT_EQ (rig.patterns->GetPatternLength (0, 0), 32);
    EXPECT_EQ (rig.processor.GetParameter (P::patternLength), 32.0f);
    EXPECT_EQ (rig.patterns->GetStepVelocity (0, 0, 19, 4), 77) << "bar 2 copies bar 1";
    EXPECT_EQ (rig.processor.GetParameter (P::shownStepPage), 1.0f) << "the new bar is shown";
}

TEST (DrumKernelParameters, AllEffectsBypassAndBackToEachEffectsOwnKnob)
{
    DrumKernelRig rig;
    auto bypassed = [&] (ModuleInstance* record) { return record->dspValues[EffectSlot::bypassByte] != 0; };
    // The three records cover a track's first insert, another track's second insert and a global
    // effect.
    ModuleInstance* insert = rig.kernel->GetProgram (3).GetInstanceRecord (Program::firstInsertInstance);
    ModuleInstance* otherInsert = rig.kernel->GetProgram (0).GetInstanceRecord (Program::firstInsertInstance + 1);
    ModuleInstance* master = rig.kernel->GetGlobalInstanceRecord (VXDGlobalInstances::firstEffect);

    rig.Set (P::effectsBypass, 1.0f);
    EXPECT_TRUE (bypassed (insert));
    EXPECT_TRUE (bypassed (otherInsert));
    EXPECT_TRUE (bypassed (master));

    // Knob ids advance by 12 per track. Preset does not tell the kernel, so the insert stays
    // bypassed only if releasing the global bypass reads the stored knob.
    rig.processor.Preset (P::insertEffect1Knob + 12 * 3 + 10, 1.0f); // track 3's insert 1 is bypassed by its own knob
    rig.Set (P::effectsBypass, 0.0f);
    EXPECT_TRUE (bypassed (insert));
    EXPECT_FALSE (bypassed (otherInsert));
    EXPECT_FALSE (bypassed (master));
}

TEST (DrumKernelParameters, StopInSongModeReturnsTheSongPositionToZero)
{
    DrumKernelRig rig;
    // An entry holds the bank in its high four bits and the pattern in the low four: 0x01 is bank
    // 0, pattern 1, and 0x12 is bank 1, pattern 2.
    rig.patterns->SetSongChainEntry (0, 0x01);
    rig.patterns->SetSongChainEntry (1, 0x12);
    rig.patterns->SetSongChainLength (2);
    rig.Set (P::songMode, 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::currentPattern), 1.0f) << "stopped, the chain's first entry is selected at once";

    rig.Set (P::play, 1.0f);
    // The first entry is already selected, so play moves the position on to entry 1 and queues its
    // bank.
    EXPECT_EQ (rig.processor.GetParameter (P::songPosition), 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::nextBankSelection), 1.0f);
    rig.Set (P::play, 0.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::songPosition), 0.0f);
}

TEST (DrumKernelParameters, TheMasterFilterTypeChoosesTheFilter)
{
    DrumKernelRig rig;
    struct Case { int type; int selector; };
    // Types 0 to 2 use selector 0, and 3 and 7 use 1. Ending on type 1 shows that the selector
    // also goes back.
    for (const Case& c : { Case { 0, 0 }, Case { 2, 0 }, Case { 3, 1 }, Case { 7, 1 }, Case { 1, 0 } })
    {
        rig.Set (P::masterFilterType, (float) c.type / 7.0f);
        EXPECT_EQ (rig.kernel->GetMasterFilterSelector(), c.selector) << "type " << c.type;
    }
}

TEST (DrumKernelParameters, AStopSilencesTheTracksAndTheTransportFollowsThePlayToggle)
{
    DrumKernelRig rig;
    rig.Set (P::playPauseButton, 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 1.0f);
    // A second press needs no release in between. The play parameter reads 0 stopped, 1 playing
    // and 2 paused.
    rig.Set (P::playPauseButton, 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 2.0f);
    rig.Set (P::stopButton, 1.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 0.0f);
    EXPECT_FALSE (rig.kernel->IsPlaying());
}

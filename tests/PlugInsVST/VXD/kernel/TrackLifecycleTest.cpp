/*
 * Drives a small voice kernel block by block through holding a track, unloading it and releasing
 * it with another program. Holds, releases and raw commands are queued through the kernel's proxy
 * and show their effect once RunBlock has run. The tests then read back the track state, the voice
 * count, the event words and the free counts of the pools. A count taken before a program loads is
 * compared with one taken after it goes, so a buffer or module state that was lost or built twice
 * shows up as a difference.
 */
#include "VoiceTestKernel.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "VXD/kernel/Voice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** What the pools hold free, to see that a track gave everything back. */
struct PoolCounts
{
    int audio;
    int control;
    int classes[ModuleStatePools::classCount];

    // EXPECT_EQ compares counts through this, so a field left out here would let a leak in its
    // pool pass.
    bool operator== (const PoolCounts& other) const
    {
        if (audio != other.audio || control != other.control)
            return false;
        for (int c = 0; c < ModuleStatePools::classCount; ++c)
            if (classes[c] != other.classes[c])
                return false;
        return true;
    }
};

PoolCounts CountPools (VoiceTestKernel& kernel)
{
    // The braces fill the fields by position: true gives the audio count, false the control count.
    // Reordering the struct's fields would swap them silently.
    PoolCounts counts { kernel.GetPortBufferPool().GetFreeCount (true), kernel.GetPortBufferPool().GetFreeCount (false), {} };
    for (int c = 0; c < ModuleStatePools::classCount; ++c)
        counts.classes[c] = kernel.GetModuleStatePools().GetFreeCount (c);
    return counts;
}

class TrackLifecycleTest : public ::testing::Test
{
protected:
    /** The event words queue C received since the last call. */
    std::vector<uint32_t> Events()
    {
        std::vector<uint32_t> events;
        KernelMessage message;
        // Pops until the queue is empty, so a bare call to Events() serves to discard what loading
        // a program has reported.
        while (kernel->GetProxy().PopGuiMessage (message))
            events.push_back (message.words[1]);
        return events;
    }

    // ASSERT_TRUE compiles only in a function that returns void. A refused push ends this helper
    // alone, and the calling test runs on.
    void PushCommand (uint8_t opcode, uint8_t b1, uint8_t b2 = 0, uint8_t b3 = 0)
    {
        KernelMessage message;
        const uint8_t body[4] = { opcode, b1, b2, b3 };
        message.words[0] = sizeof (body);
        std::memcpy (message.GetBodyBytes(), body, sizeof (body));
        ASSERT_TRUE (kernel->GetProxy().GetQueueB().Push (message.words));
    }

    // With tracks 1 and 2 loaded and track 1 held: the playable mask loses track 1,
    // track 1 becomes ready for its new program, both play again.
    static constexpr uint32_t onlyTrack2Plays = (2u << 8) | KernelEvent::playableTracks;
    static constexpr uint32_t readyTrack1 = (1u << 8) | KernelEvent::programReady;
    // The event code sits in the low byte and the mask above it, with track 1 in bit 0 and track 2
    // in bit 1: 1 + 2 = 3.
    static constexpr uint32_t bothPlay = (3u << 8) | KernelEvent::playableTracks;

    // Must stay declared before idle, because members are initialised in declaration order and
    // idle counts this kernel's pools.
    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
    const PoolCounts idle = CountPools (*kernel);
};

/** A second program for the track: oscillator 2 instead of oscillator 1. */
const std::vector<Link> otherVoice = { { 0, 0, 14, 0 }, { 2, 0, 20, 0 }, { 14, 0, 20, 1 } };
} // namespace

TEST_F (TrackLifecycleTest, AHoldCountsDownSilencesTheTrackReportsReadyAndTheReleaseBringsTheNewProgram)
{
    TestVoiceModules::releaseBlocks = 1000;  // the voice would sound for ever by itself
    kernel->programs[1].SetChannel (1);  // track 2 hears none of the notes below
    ASSERT_TRUE (kernel->LoadProgram (2, SimpleVoice()));
    // Taken between the two loads, so it is the level the pools must return to once track 1 alone
    // is unloaded.
    const PoolCounts withTrack2 = CountPools (*kernel);
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (60, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0), 1);
    Events();

    // The proxy numbers tracks from 1, while GetTrackState, CountVoices and programs count from 0:
    // track 1 here is index 0 below.
    kernel->GetProxy().SendTrackHold (1);
    std::vector<int> states;
    std::vector<int> voicesLeft;
    std::vector<uint32_t> events;
    for (int block = 0; block < 10; ++block)
    {
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (0));
        voicesLeft.push_back (kernel->CountVoices (0));
        for (uint32_t event : Events())
            events.push_back (event);
    }
    EXPECT_EQ (states, (std::vector<int> { 2, 2, 2, 2, 3, 4, 5, 5, 5, 5 }))
        << "4 blocks of countdown, silence, unload, ready; then it waits for the release";
    EXPECT_EQ (voicesLeft, (std::vector<int> { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0 })) << "the countdown's end kills the voices";
    EXPECT_EQ (events, (std::vector<uint32_t> { onlyTrack2Plays, readyTrack1 }));
    EXPECT_TRUE (kernel->programs[0].IsIdle());
    EXPECT_EQ (CountPools (*kernel), withTrack2) << "the unloaded track holds nothing";

    // The editing side answers the ready report with the new records and the release.
    kernel->SendProgram (1, otherVoice, 0);
    kernel->GetProxy().SendTrackRelease (1);
    for (int block = 0; block < 4; ++block)
    {
        kernel->RunBlock();
        for (uint32_t event : Events())
            events.push_back (event);
    }
    EXPECT_EQ (kernel->GetTrackState (0), KernelBase::trackPlayable);
    // The list still holds the hold's two events, so this checks the whole sequence and that the
    // release adds just one more.
    EXPECT_EQ (events, (std::vector<uint32_t> { onlyTrack2Plays, readyTrack1, bothPlay }));

    kernel->Note (62, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    // Index 2 is oscillator 2, which the new program links in place of oscillator 1, so the old
    // graph could not raise this count.
    EXPECT_GT (TestVoiceModules::processCount[2], 0) << "the new program plays";
    EXPECT_FLOAT_EQ (kernel->left[0], 0.25f);
}

TEST_F (TrackLifecycleTest, AKillTheFullEventStreamRefusesAtTheCountdownsEndStillSilencesTheTrack)
{
    TestVoiceModules::releaseBlocks = 1000;  // the voice would sound for ever by itself
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (60, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0), 1);

    kernel->GetProxy().SendTrackHold (1);
    std::vector<int> states;
    std::vector<int> voicesLeft;
    for (int block = 0; block < 8; ++block)
    {
        // Through the countdown, words that do nothing fill the stream: no kill fits in it at its end.
        if (kernel->GetTrackState (0) == KernelBase::trackHoldCountdown)
        {
            // Refilled before each block that starts in the countdown. The hold is still unread
            // before block 1, so the filling precedes blocks 2 to 5, and block 5 is the one where
            // the countdown ends.
            KernelEventStream& stream = kernel->GetEventStream();
            while (stream.WriteWord (24) >= 0) {}
            stream.Commit();
        }
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (0));
        voicesLeft.push_back (kernel->CountVoices (0));
    }
    EXPECT_EQ (voicesLeft, (std::vector<int> { 1, 1, 1, 1, 0, 0, 0, 0 })) << "the countdown's end kills the voice all the same";
    // Both lists equal the first eight entries of the ordinary hold above: a full stream must not
    // delay any step.
    EXPECT_EQ (states, (std::vector<int> { 2, 2, 2, 2, 3, 4, 5, 5 })) << "the track goes on to its unload, not waiting for ever";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (TrackLifecycleTest, AReleaseThatComesBeforeTheHoldsUnloadWaitsAndTheTrackStillPlaysTheNewProgram)
{
    // However early the records and the release follow the hold, the unload
    // of that hold must not take the new program down with the old one.
    for (int delay = 0; delay <= 7; ++delay)
    {
        // Each delay gets a fresh kernel, so the fixture's idle count belongs to another one and a
        // new baseline is taken below.
        kernel = MakeVoiceKernel();
        kernel->programs[1].SetChannel (1);
        ASSERT_TRUE (kernel->LoadProgram (2, SimpleVoice()));
        const PoolCounts empty = CountPools (*kernel);
        ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
        kernel->Note (60, 100);
        kernel->RunBlock();
        Events();

        kernel->GetProxy().SendTrackHold (1);
        for (int block = 0; block < delay; ++block)
            kernel->RunBlock();
        kernel->SendProgram (1, otherVoice, 0);
        kernel->GetProxy().SendTrackRelease (1);
        // Events of the delay blocks have not been popped yet, so the first call in the loop
        // collects them too.
        std::vector<uint32_t> events;
        for (int block = 0; block < 12; ++block)
        {
            kernel->RunBlock();
            for (uint32_t event : Events())
                events.push_back (event);
        }

        EXPECT_EQ (kernel->GetTrackState (0), KernelBase::trackPlayable) << "delay " << delay;
        EXPECT_TRUE (kernel->IsTrackPlayable (0)) << "delay " << delay;
        // Oscillator 2 in the processing order and oscillator 1 absent from it show that the graph
        // is the new one.
        EXPECT_NE (kernel->programs[0].GetManager().GetOrderPosition (2), ConnectionManager::none) << "delay " << delay << ": the new graph";
        EXPECT_EQ (kernel->programs[0].GetManager().GetOrderPosition (1), ConnectionManager::none) << "delay " << delay;
        EXPECT_EQ (events, (std::vector<uint32_t> { onlyTrack2Plays, readyTrack1, bothPlay })) << "delay " << delay;

        kernel->Note (62, 100);
        kernel->RunBlock();
        EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f) << "delay " << delay;
        EXPECT_FALSE (kernel->IsStopped()) << "delay " << delay;

        // This second hold gets no release, so the new program is unloaded and the pools must be
        // back at the level with track 2 alone.
        kernel->GetProxy().SendTrackHold (1);
        for (int block = 0; block < 8; ++block)
            kernel->RunBlock();
        EXPECT_EQ (CountPools (*kernel), empty) << "delay " << delay << ": nothing built twice or lost";
    }
}

TEST_F (TrackLifecycleTest, WhileAllTracksAreHeldNotesAreDroppedNotKept)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    // Track number 0 addresses all tracks at once, as the check of index 15, where no program was
    // loaded, confirms.
    kernel->GetProxy().SendTrackHold (0);
    kernel->RunBlock();
    for (int block = 0; block < 8; ++block)
    {
        // Eight different keys, 60 to 67, one per block, so notes arrive during the countdown as
        // well as after the track is ready.
        kernel->Note (60 + block, 100);
        kernel->RunBlock();
    }
    EXPECT_EQ (kernel->GetTrackState (0), KernelBase::trackProgramReady);
    EXPECT_EQ (kernel->GetTrackState (15), KernelBase::trackProgramReady) << "every track was held";

    kernel->GetProxy().SendTrackRelease (0);
    kernel->SendProgram (1, SimpleVoice(), 0);
    kernel->GetProxy().SendTrackRelease (1);
    for (int block = 0; block < 4; ++block)
        kernel->RunBlock();
    ASSERT_EQ (kernel->GetTrackState (0), KernelBase::trackPlayable);
    EXPECT_EQ (kernel->programs[0].GetNoteList().GetCount(), 0);
    EXPECT_EQ (kernel->programs[0].GetNoteList().GetKeysHeld(), 0);
    EXPECT_EQ (kernel->CountVoices (0), 0);

    // Key 72 was not among the dropped ones, so the single voice can only come from this note.
    kernel->Note (72, 100);
    kernel->RunBlock();
    EXPECT_EQ (kernel->CountVoices (0), 1) << "after the release notes play again";
}

TEST_F (TrackLifecycleTest, AnUnloadWhileAVoicePlaysStopsTheVoiceBeforeItsGraphGoes)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (60, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0), 1);

    // No hold goes first, so no countdown has ended the voice by the time the unload is carried
    // out.
    PushCommand (74, 1);
    kernel->RunBlock();
    kernel->RunBlock();
    EXPECT_EQ (kernel->CountVoices (0), 0);
    EXPECT_FALSE (kernel->IsTrackLoaded (0));
    EXPECT_TRUE (kernel->programs[0].IsIdle());
    // The fixture's idle count fits here because track 1 is the only program this kernel has
    // loaded.
    EXPECT_EQ (CountPools (*kernel), idle);
    EXPECT_EQ (kernel->GetCostInUse(), 0);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (TrackLifecycleTest, AReleaseOfATrackThatPlaysBuildsNothingAgain)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (60, 100);
    kernel->RunBlock();
    // Counted with the voice sounding. A second build of the graph would take more from the pools
    // and lower these numbers.
    const PoolCounts playing = CountPools (*kernel);

    kernel->GetProxy().SendTrackRelease (1);
    kernel->RunBlock();
    EXPECT_EQ (CountPools (*kernel), playing);
    EXPECT_EQ (kernel->GetGlobals().errorFlag, 0);
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f) << "the voice plays on";
}

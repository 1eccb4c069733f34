/*
 * Follows voices through allocation: which one a new note gets, what happens to the note that
 * loses it, and whether modules, buffers and cost come back. Notes are queued on the test kernel
 * and take effect in RunBlock(), whose return value is the output level the fade checks compare. A
 * voice taken from a sounding note needs one block to fade before the new note starts, so many
 * checks run a second block. The tests follow a voice by its index, found through VoiceOf(), and
 * read its state from the voice array and from the slot list side by side.
 */
#include "VoiceTestKernel.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/kernel/Voice.h"
#include "VXD/kernel/VoiceSlotList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class VoiceAllocationTest : public ::testing::Test
{
protected:
    /** The voice that plays a note on a track, or -1. */
    int VoiceOf (int slot, int note)
    {
        // The scan goes by track and note and ignores the voice's state, so a voice still in its
        // starting block is found too. With two matches the lower index wins.
        for (int v = 0; v < KernelBase::voiceCount; ++v)
            if (voices[v].GetTrack() == slot && voices[v].GetNote() == note)
                return v;
        return -1;
    }

    // Counts by the allocator's own state, not by the voices' tracks: a finished voice that keeps
    // its modules is in stateReleasing and does not count as free.
    int FreeEntries()
    {
        int free = 0;
        for (int v = 0; v < KernelBase::voiceCount; ++v)
            if (kernel->GetVoiceSlotList().GetEntry (v)->allocatorState == VoiceSlotList::stateFree)
                ++free;
        return free;
    }

    /** A note-on that also sets the voice cost of its channel's track (command 81). */
    void NoteWithCost (int note, int cost)
    {
        KernelMessage message;
        // The first byte is 209, command 81 with bit 7 set, followed by channel 0, the note,
        // velocity 100 and the cost. The eight bytes are pushed straight into queue A, with their
        // number in the length word.
        const uint8_t body[8] = { 0x80 | 81, 0, (uint8_t) note, 100, (uint8_t) cost, 0, 0, 0 };
        message.words[0] = sizeof (body);
        std::memcpy (message.GetBodyBytes(), body, sizeof (body));
        ASSERT_TRUE (kernel->GetProxy().GetQueueA().Push (message.words));
    }

    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
    // Initialised from the kernel, so it has to stay declared after it.
    Voice* voices = kernel->GetVoices();
};
} // namespace

TEST_F (VoiceAllocationTest, WithAllVoicesSoundingANewNoteTakesTheOldestThatIsNotMonophonic)
{
    // Puts the second program on channel 1, so notes sent with 1 as last argument play there.
    // LoadProgram counts tracks from 1, while programs, CountVoices and VoiceOf count from 0.
    kernel->programs[1].SetChannel (1);
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice(), Program::modeMonoLast));
    ASSERT_TRUE (kernel->LoadProgram (2, SimpleVoice(), Program::modePoly));

    kernel->Note (60, 100, 0);  // the oldest voice, and a monophonic one
    kernel->RunBlock();
    // Notes 40 to 54 are 15 voices; with the monophonic one all 16 are in use and the next note
    // has to take one.
    for (int note = 40; note < 55; ++note)
        kernel->Note (note, 100, 1);
    kernel->RunBlock();
    kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0) + kernel->CountVoices (1), 16);
    const int mono = VoiceOf (0, 60);
    const int oldest = VoiceOf (1, 40);
    ASSERT_GE (mono, 0);
    ASSERT_GE (oldest, 0);
    // The slot list runs from the newest voice at its head to the oldest at its tail. The
    // monophonic voice sits at the tail, so the allocation below has to step over it.
    EXPECT_EQ (kernel->GetVoiceSlotList().GetTail(), mono);

    kernel->Note (70, 100, 1);
    kernel->RunBlock();
    // The first block fades the taken note and the second lets the new one sound.
    kernel->RunBlock();
    EXPECT_EQ (VoiceOf (1, 70), oldest) << "the oldest sounding voice that is not monophonic";
    EXPECT_EQ (VoiceOf (0, 60), mono) << "a monophonic voice is never taken by another track's note";
    EXPECT_EQ (voices[mono].GetState(), Voice::stateSounding);
    EXPECT_EQ (voices[oldest].GetState(), Voice::stateSounding);
    EXPECT_EQ (kernel->programs[1].GetNoteList().FindNote (40), nullptr) << "the note lost its voice and its entry";
    EXPECT_EQ (kernel->GetVoiceSlotList().GetHead(), oldest);

    // Its note-off no longer reaches the voice that now plays 70.
    kernel->Note (40, 0, 1);
    // The entry of note 40 went with its voice. If it had stayed, this note-off would stop the
    // voice that now plays 70.
    kernel->RunBlock();
    EXPECT_EQ (voices[oldest].GetState(), Voice::stateSounding);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VoiceAllocationTest, ATrackTakesItsOwnFinishedVoiceAgainWithTheModulesItKept)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (60, 100);
    kernel->RunBlock();
    const int first = VoiceOf (0, 60);
    ASSERT_GE (first, 0);
    kernel->Note (60, 0);
    // Eight blocks give the released voice time to finish completely.
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    ASSERT_EQ (voices[first].GetState(), Voice::stateStarted) << "finished, its modules kept";
    EXPECT_EQ (kernel->GetVoiceSlotList().GetEntry (first)->allocatorState, VoiceSlotList::stateReleasing);
    EXPECT_FALSE (kernel->GetVoiceSlotList().GetEntry (first)->IsLinked());

    // Counted while the finished voice still holds its modules and buffers. Unchanged counts after
    // the next note mean that these were used again and no second set was taken.
    ModuleStatePools& pools = kernel->GetModuleStatePools();
    const int oscillatorsFree = pools.GetFreeCount (0);
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);
    kernel->Note (64, 100);
    kernel->RunBlock();
    EXPECT_EQ (VoiceOf (0, 64), first) << "not a free voice: this one holds what the note needs";
    EXPECT_EQ (pools.GetFreeCount (0), oscillatorsFree);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree);
    // One initialisation per note: keeping a module saves its allocation, not its set-up.
    EXPECT_EQ (TestVoiceModules::initCount[1], 2) << "the kept oscillator is initialised again";
    kernel->RunBlock();
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f);
}

TEST_F (VoiceAllocationTest, OverTheCostBudgetANoteTakesTheVoiceReleasedLongestAgo)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    // Room for two voices: a note sent with cost 1 is charged as 256, so two of them use up the
    // 512.
    kernel->SetCostBudget (2 * 256);

    NoteWithCost (60, 1);
    kernel->RunBlock();
    NoteWithCost (62, 1);
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetVoiceCost (0, 0), 256u);
    EXPECT_EQ (kernel->GetCostInUse(), 512);
    const int first = VoiceOf (0, 60);

    // A third voice would raise the cost to 768, above the budget. None of the notes has been
    // released yet, and the voice given up is that of note 60, the first to start.
    NoteWithCost (64, 1);
    kernel->RunBlock();
    kernel->RunBlock();
    EXPECT_EQ (kernel->CountVoices (0), 2) << "the budget holds two voices";
    EXPECT_EQ (VoiceOf (0, 64), first);
    EXPECT_EQ (kernel->GetCostInUse(), 512);

    // Note 60 needs no note-off, as it lost its voice to 64.
    for (int note : { 62, 64 })
        kernel->Note (note, 0);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    EXPECT_EQ (kernel->GetCostInUse(), 0) << "finished voices give their cost back";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VoiceAllocationTest, VoicesAllocatedForANoteThatMeetsAHoldComeBack)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);

    // The note is allocated in the block the hold is executed in, after it.
    kernel->Note (60, 100);
    // The hold counts tracks from 1 as LoadProgram does, so this is the track read as
    // GetTrackState (0).
    kernel->GetProxy().SendTrackHold (1);
    std::vector<int> states;
    for (int block = 0; block < 7; ++block)
    {
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (0));
    }
    // Read after each of the seven blocks. A voice left allocated for the note would keep the
    // track in an earlier state for longer.
    EXPECT_EQ (states, (std::vector<int> { 2, 2, 2, 2, 3, 4, 5 })) << "nothing keeps the track waiting for silence";
    EXPECT_EQ (FreeEntries(), KernelBase::voiceCount);
    EXPECT_EQ (kernel->CountVoices (0), 0);
    EXPECT_EQ (kernel->GetCostInUse(), 0);
    // The hold may also release buffers that were in use before the note, so the count may end
    // higher; a lower one would mean that the note's buffers were lost.
    EXPECT_GE (kernel->GetPortBufferPool().GetFreeCount (true), audioFree);
}

TEST_F (VoiceAllocationTest, ATriggerVoiceTakenOverFadesForABlockThenPlaysTheWaitingNote)
{
    // 100 is more than the number of blocks this test runs.
    TestVoiceModules::holdBlocks = 100;
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice(), Program::modeTrigger));
    kernel->Note (60, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    const int voice = VoiceOf (0, 60);
    ASSERT_GE (voice, 0);
    ASSERT_EQ (voices[voice].GetState(), Voice::stateSounding);

    kernel->Note (64, 90);
    // 0.125 is half of the 0.25 a sounding voice gives, as the block after next shows. A restart
    // at once would leave no trace of the old note here.
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.125f) << "not restarted at once: the old note fades in the new note's block";
    // At the end of the fading block the voice already carries the new note and velocity, but it
    // is still in stateGateOn; the next block moves it to stateSounding.
    EXPECT_EQ (voices[voice].GetState(), Voice::stateGateOn) << "then the waiting note starts";
    EXPECT_EQ (voices[voice].GetNote(), 64);
    EXPECT_EQ (voices[voice].GetVelocity(), 90);
    EXPECT_EQ (static_cast<TestVoiceModule*> (voices[voice].GetModule (0))->note, 64);
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f);
    EXPECT_EQ (voices[voice].GetState(), Voice::stateSounding);
    EXPECT_EQ (kernel->CountVoices (0), 1) << "a trigger track plays one voice";
}

TEST_F (VoiceAllocationTest, AVoiceTakenFromAnotherTracksNoteFadesForABlockThenPlaysTheNewNoteWhole)
{
    // All 16 voices play track 0's notes; a note of track 1 takes the oldest.
    // That note is not cut: it fades out (its amplifiers' fade) in the new
    // note's block, on its own track, and the new note starts after it.
    TestVoiceModules::holdBlocks = 100;
    kernel->programs[1].SetChannel (1);
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice(), Program::modePoly));
    ASSERT_TRUE (kernel->LoadProgram (2, SimpleVoice(), Program::modePoly));
    for (int note = 40; note < 56; ++note)
        kernel->Note (note, 100, 0);
    kernel->RunBlock();
    // The notes start in the first block, so the level is taken from the second, when all 16
    // voices give their full output.
    const float all = kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0), 16);
    const int oldest = VoiceOf (0, 40);
    ASSERT_GE (oldest, 0);

    kernel->Note (70, 90, 1);
    // Fifteen voices stay at full level and the taken one gives half of its 0.25, so the sum falls
    // by 0.125.
    EXPECT_FLOAT_EQ (kernel->RunBlock(), all - 0.125f) << "the taken note fades in the new note's block";
    EXPECT_EQ (VoiceOf (1, 70), oldest) << "then the new note has the voice";
    EXPECT_EQ (voices[oldest].GetState(), Voice::stateGateOn);
    EXPECT_EQ (voices[oldest].GetVelocity(), 90);
    EXPECT_EQ (static_cast<TestVoiceModule*> (voices[oldest].GetModule (0))->note, 70);
    // The drop is a whole voice although the new note has started, so the level compared here is
    // that of track 0 alone.
    EXPECT_FLOAT_EQ (kernel->RunBlock(), all - 0.25f) << "track 0 has one voice less";
    for (int block = 0; block < 20; ++block)
        kernel->RunBlock();
    EXPECT_EQ (voices[oldest].GetState(), Voice::stateSounding) << "the new note sounds on";
    EXPECT_EQ (voices[oldest].GetNote(), 70);
    EXPECT_EQ (kernel->CountVoices (0), 15);
    EXPECT_EQ (kernel->CountVoices (1), 1);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VoiceAllocationTest, AStopAskedForAVoicesNoteEndsNoLaterNoteTheVoiceIsGiven)
{
    // A choke or a track release asks for a voice's stop after the block; when
    // the same block gives that voice to a new note, the new note plays on.
    TestVoiceModules::holdBlocks = 100;
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice(), Program::modePoly));
    kernel->Note (60, 100);
    kernel->RunBlock();
    const int voice = VoiceOf (0, 60);
    ASSERT_GE (voice, 0);
    // Built while the voice plays note 60. The word is tied to that use of the voice, which lets
    // it be told apart later although the voice index is the same.
    const uint32_t stopFirstNote = voices[voice].StopEventWord (76, kernel->GetKernelId());
    kernel->Note (60, 0);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    kernel->Note (64, 100);
    kernel->RunBlock();
    ASSERT_EQ (VoiceOf (0, 64), voice) << "the track's own finished voice again";
    // A negative result would mean that the word was not written. Commit has to follow the write,
    // before the block that is meant to read it.
    ASSERT_GE (kernel->GetEventStream().WriteWord (stopFirstNote), 0);
    kernel->GetEventStream().Commit();
    kernel->RunBlock();
    EXPECT_EQ (VoiceOf (0, 64), voice) << "the stop was for the note it played before";
    EXPECT_EQ (voices[voice].GetState(), Voice::stateSounding);

    // A fresh word from the same voice, now for note 64. This second half shows that the first
    // stop was ignored for its note and not because stops have no effect here.
    ASSERT_GE (kernel->GetEventStream().WriteWord (voices[voice].StopEventWord (76, kernel->GetKernelId())), 0);
    kernel->GetEventStream().Commit();
    kernel->RunBlock();
    EXPECT_EQ (voices[voice].GetTrack(), Voice::noTrack) << "a stop for the note it plays ends it";
}

TEST_F (VoiceAllocationTest, NothingIsAllocatedOnTheHeapWhileVoicesStartPlayAndStop)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    kernel->Note (30, 100);
    kernel->RunBlock();  // the first run through every path may touch lazily bound code

    // Created after the first note has run, so one-time set-up stays out of the count.
    vexel_test::ScopedAllocationCounter counter;
    // Twenty notes on top of the held note 30 make 21 for 16 voices, so the path that takes over
    // sounding voices is covered as well.
    for (int note = 40; note < 60; ++note)  // more notes than voices: some take others over
        kernel->Note (note, 100);
    for (int block = 0; block < 4; ++block)
        kernel->RunBlock();
    // The range includes 31 to 39, which were never played, so note-offs without a matching note
    // are part of the check.
    for (int note = 30; note < 60; ++note)
        kernel->Note (note, 0);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    kernel->Note (62, 100);
    kernel->RunBlock();
    // The hold arrives while note 62 is still held down, so ending a sounding track falls under
    // the count too.
    kernel->GetProxy().SendTrackHold (1);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    EXPECT_EQ (counter.GetCount(), 0);
    EXPECT_EQ (kernel->GetTrackState (0), KernelBase::trackProgramReady);
    EXPECT_FALSE (kernel->IsStopped());
}

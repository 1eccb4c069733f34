/*
 * Drives a whole kernel block by block and observes what crosses its queues. Commands enter
 * through the proxy into queues A and B, RunBlock executes them and renders, and messages for the
 * GUI are staged in the kernel and then flushed into queue C. The test kernel's output level and
 * call counters show when a command took effect. Several tests fill a queue, the staging area or
 * the event stream to its limit to pin down what waits and what is lost. Others cover the stop
 * after a fatal error, the refill of delay memory from the GUI side, and rendering without
 * allocation.
 */
#include "TestKernel.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using vexel_test::TestKernel;

namespace
{
constexpr float base = TestKernel::baseLevel;

// Takes messages until queue C reports empty. The last, failing pop has an effect of its own: it
// is the idle moment in which the GUI side refills the spare delay rings.
std::vector<KernelMessage> DrainC (AudioKernelProxy& proxy)
{
    std::vector<KernelMessage> messages;
    KernelMessage message;
    while (proxy.PopGuiMessage (message))
        messages.push_back (message);
    return messages;
}

// Stages a minimal message: its size of 8 in the first word and the id in the second. It passes on
// the null of a full staging area, which the tests use as their stop condition.
KernelMessage* Stage (TestKernel& kernel, uint32_t eventId)
{
    KernelMessage* message = kernel.AllocOutgoing (8);
    if (message != nullptr)
    {
        message->words[0] = 8;
        message->words[1] = eventId;
    }
    return message;
}
} // namespace

TEST (PluginSoftwareKernelTest, AtMost1024MessagesAreStagedInABlock)
{
    auto kernel = vexel_test::MakeStartedKernel();
    // The refused request takes no place in the staging area, since the full number of messages
    // still fits afterwards.
    EXPECT_EQ (kernel->AllocOutgoing (KernelMessage::byteCount + 1), nullptr) << "larger than a message";
    for (int i = 0; i < PluginSoftwareKernel::maxStagedMessages; ++i)
        ASSERT_NE (Stage (*kernel, 1000u + (uint32_t) i), nullptr) << i;
    EXPECT_EQ (kernel->AllocOutgoing (8), nullptr) << "the 1025th";

    kernel->RunBlock();
    EXPECT_EQ (kernel->GetStagedCount(), 0);
    const auto delivered = DrainC (kernel->GetProxy());
    ASSERT_EQ (delivered.size(), 1024u);
    EXPECT_EQ (delivered.front().words[1], 1000u);
    // The ids start at 1000, so the last of 1024 is 1000 + 1023 = 2023. First and last together
    // show that the order was kept.
    EXPECT_EQ (delivered.back().words[1], 2023u);
}

TEST (PluginSoftwareKernelTest, MessagesQueueCRefusesStayStagedInOrder)
{
    auto kernel = vexel_test::MakeStartedKernel();
    AudioKernelProxy& proxy = kernel->GetProxy();
    const int slots = proxy.GetQueueC().GetSlotCount();
    // Leaves six free slots in queue C. Of the ten messages staged below, ids 1 to 6 get through,
    // and 7 to 10 move to the front of the staging area.
    for (int i = 0; i < slots - 6; ++i)
        ASSERT_TRUE (proxy.PostEvent (5, 0, nullptr));

    for (uint32_t id = 1; id <= 10; ++id)
        Stage (*kernel, id);
    kernel->FlushOutgoing();
    ASSERT_EQ (kernel->GetStagedCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (kernel->GetStagedMessage (i).words[1], 7u + (uint32_t) i);

    // The refused ones count against the next block's 1024.
    int staged = 0;
    while (Stage (*kernel, 99) != nullptr)
        ++staged;
    EXPECT_EQ (staged, PluginSoftwareKernel::maxStagedMessages - 4);

    // Queue C is emptied first so that the next flush can deliver everything: the four left over,
    // then the 1020 new ones with id 99.
    DrainC (proxy);
    kernel->FlushOutgoing();
    EXPECT_EQ (kernel->GetStagedCount(), 0);
    const auto delivered = DrainC (proxy);
    ASSERT_EQ (delivered.size(), 1024u);
    EXPECT_EQ (delivered[0].words[1], 7u);
    EXPECT_EQ (delivered[3].words[1], 10u);
    EXPECT_EQ (delivered[4].words[1], 99u);
}

TEST (PluginSoftwareKernelTest, AMessageThatHoldsTheMarkerIsDroppedInsteadOfBlockingTheRest)
{
    auto kernel = vexel_test::MakeStartedKernel();
    KernelMessage* poisoned = Stage (*kernel, 1);
    // The queue uses this value to mark an empty slot, so a message containing it could not be
    // told from a free one. The flush discards it and goes on with the next.
    poisoned->words[2] = KernelMessageQueue::emptyMarker;
    Stage (*kernel, 2);
    kernel->FlushOutgoing();
    EXPECT_EQ (kernel->GetStagedCount(), 0);
    const auto delivered = DrainC (kernel->GetProxy());
    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_EQ (delivered[0].words[1], 2u);
}

TEST (PluginSoftwareKernelTest, ANoteIsHeardInItsBlockAndAParameterFromTheNext)
{
    auto kernel = vexel_test::MakeStartedKernel();
    kernel->LoadTrack (1);
    ASSERT_EQ (kernel->RunBlock(), base);

    // One body: a note-on for channel 0, then parameter 3117 := 0.5.
    const uint8_t body[] = { KernelOpcode::controlEvent, 0x90, 60, 100, 0x8C, 0x2D, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x3F };
    ASSERT_TRUE (vexel_test::PushBody (kernel->GetProxy().GetQueueB(), body, sizeof (body)));

    EXPECT_EQ (kernel->RunBlock(), base + 100.0f) << "the note sounds, the parameter is not applied yet";
    EXPECT_EQ (kernel->parameterCalls, 1) << "applied after this block's render";
    // The note's 100, its velocity, is gone again: in this kernel a note adds to one block only.
    // The parameter's 0.5 now shows from the first sample to the last.
    EXPECT_EQ (kernel->RunBlock(), base + 0.5f);
    EXPECT_EQ (kernel->right[31], base + 0.5f);
}

TEST (PluginSoftwareKernelTest, ALongCommandSplitOverTwoMessagesIsAssembledAcrossBlocks)
{
    auto kernel = vexel_test::MakeStartedKernel();
    AudioKernelProxy& proxy = kernel->GetProxy();
    // Seven bytes: four for the whole command and three of the eight that make up the parameter
    // command. The five bytes in second complete it.
    const uint8_t first[] = { 21, 1, 0, 0, 0x8C, 0x2D, 0x0C };           // a whole command, then the start of one
    const uint8_t second[] = { 0x00, 0x00, 0x00, 0x80, 0x3F };           // the rest: 1.0f
    const uint8_t other[] = { 21, 2, 0, 0 };                            // queue A between the halves

    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), first, sizeof (first)));
    kernel->RunBlock();
    EXPECT_EQ (kernel->parameterCalls, 0);

    // Queue A's command arrives while queue B's is half assembled. Each queue needs its own
    // partial buffer; with a shared one these four bytes would land in the middle of the parameter
    // command.
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueA(), other, sizeof (other)));
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), second, sizeof (second)));
    kernel->RunBlock();
    EXPECT_EQ (kernel->parameterCalls, 1);
    EXPECT_EQ (kernel->parameterId, P::selectedDrumVolume);
    EXPECT_EQ (kernel->parameterValue, 1.0f);
    EXPECT_TRUE (kernel->IsTrackEnabled (0));
    EXPECT_TRUE (kernel->IsTrackEnabled (1)) << "queue A's command was not mixed into queue B's";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST (PluginSoftwareKernelTest, AFullEventStreamLeavesTheRestOfTheQueueForTheNextBlock)
{
    auto kernel = vexel_test::MakeStartedKernel();
    AudioKernelProxy& proxy = kernel->GetProxy();
    // Typed values of 65 stream words each: 126 of them fill the stream but for one word.
    std::vector<uint8_t> value (252, 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (proxy.SendTypedValue (1, 56, 1, value.data(), (int) value.size()), 1);
    const uint32_t before = kernel->GetGlobals().sampleDataChangeCounter;

    kernel->RunBlock();
    EXPECT_EQ (kernel->GetGlobals().sampleDataChangeCounter - before, 126u);
    EXPECT_TRUE (proxy.GetQueueB().HasRecord()) << "the queue is left for the next block";
    kernel->RunBlock();
    // The message that found the stream full had already been taken off the queue. Of 200
    // messages, 126 ran in the first block and one was lost, which leaves 73 for the second: 126 +
    // 73 = 199.
    EXPECT_EQ (kernel->GetGlobals().sampleDataChangeCounter - before, 199u) << "the message that met the full stream is lost";
    EXPECT_FALSE (proxy.GetQueueB().HasRecord());
    EXPECT_FALSE (kernel->IsStopped());
}

TEST (PluginSoftwareKernelTest, TheInstanceCommandConsumesItsWordWithoutEffect)
{
    auto kernel = vexel_test::MakeStartedKernel();
    ASSERT_TRUE (kernel->GetProxy().SendModuleInstance (1, 0, 3, 5));
    // With 18 the number travels in a word of its own behind the command. The reader has to
    // consume that word too, or it would be executed as the next command.
    ASSERT_TRUE (kernel->GetProxy().SendModuleInstance (1, 0, 3, 18));  // a number the short form cannot carry
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetEventStream().GetReadableCount(), 0);
    EXPECT_EQ (kernel->extendedCalls, 0) << "the number word was not executed as a command";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST (PluginSoftwareKernelTest, AnUnknownLongCommandSilencesOnlyItsOwnKernel)
{
    auto failing = vexel_test::MakeStartedKernel();
    auto other = vexel_test::MakeStartedKernel();
    ASSERT_EQ (failing->RunBlock(), base);

    // The unknown command goes in ahead of a valid one, so a parameterCalls of zero at the end
    // shows that the stop also cuts off commands queued behind it in the same block.
    ASSERT_TRUE (failing->GetProxy().PostAudioCommand (KernelMessage::MakeHeader (0x90, 1, 2, 3), 0, nullptr));
    ASSERT_TRUE (failing->GetProxy().SendParameter (P::selectedDrumVolume, 0.5f, false, false, false, false, false));
    EXPECT_EQ (failing->RunBlock(), 0.0f);
    EXPECT_EQ (failing->right[31], 0.0f);
    EXPECT_TRUE (failing->IsStopped());
    EXPECT_EQ (failing->GetFatalError().GetFirstCode(), 54);
    EXPECT_EQ (failing->GetFatalError().GetSecondCode(), 18);

    for (int block = 0; block < 3; ++block)
    {
        // The proxy still accepts commands after the stop, so a successful send does not mean that
        // the kernel is running.
        ASSERT_TRUE (failing->GetProxy().SendParameter (P::selectedDrumVolume, 0.5f, false, false, false, false, false));
        EXPECT_EQ (failing->RunBlock(), 0.0f) << "silent from then on";
        EXPECT_EQ (other->RunBlock(), base) << "the other instance plays on";
    }
    EXPECT_EQ (failing->parameterCalls, 0) << "no command runs after the stop";
    EXPECT_FALSE (other->IsStopped());

    auto next = vexel_test::MakeStartedKernel();
    EXPECT_FALSE (next->IsStopped());
    EXPECT_EQ (next->RunBlock(), base) << "a new kernel starts clean";
}

TEST (PluginSoftwareKernelTest, AKernelRendersNothingBeforeItIsStarted)
{
    auto kernel = std::make_unique<TestKernel>();
    // Filled with 1.0 beforehand, so the zero shows that an unstarted kernel clears its output
    // instead of leaving it as it was.
    std::fill (std::begin (kernel->left), std::end (kernel->left), 1.0f);
    EXPECT_EQ (kernel->RunBlock(), 0.0f);
    kernel->Start();
    EXPECT_EQ (kernel->RunBlock(), base);
    EXPECT_EQ (kernel->GetSampleRate(), 44100.0f);
    kernel->SetSampleRate (96000.0);
    EXPECT_EQ (kernel->GetSampleRate(), 96000.0f);
    EXPECT_EQ (kernel->GetGlobals().rateIndex, 3);
    EXPECT_EQ (kernel->GetGlobals().effectFlag, 1);
    // Starting and changing the rate must not hold on to audio buffers: the full count is still
    // free.
    EXPECT_EQ (kernel->GetFreeResources().audioBuffers, PortBufferPool::audioBufferCount);
}

TEST (PluginSoftwareKernelTest, TheGuiSideRefillsTheDelayArenasSpareRingsWhenItFindsNoEvent)
{
    auto kernel = vexel_test::MakeStartedKernel();
    DelayMemoryPool& arena = kernel->GetDelayMemory();
    constexpr int type = DelayMemoryPool::lineTypeLong;
    EXPECT_EQ (arena.GetResidentRingCount (type), DelayMemoryPool::spareLongRings) << "resident from the start";
    // The audio thread takes every spare ...
    for (int k = 0; k < DelayMemoryPool::spareLongRings; ++k)
        ASSERT_GE (arena.AllocateLine (type, 4, 0), 0);
    // ... an event waiting is handed over first ...
    ASSERT_NE (Stage (*kernel, 7), nullptr);
    kernel->FlushOutgoing();
    KernelMessage message;
    // A pop that finds a message returns it without refilling, so the count is unchanged. Making
    // memory resident is left to the GUI side, away from the audio thread.
    ASSERT_TRUE (kernel->GetProxy().PopGuiMessage (message));
    EXPECT_EQ (arena.GetResidentRingCount (type), DelayMemoryPool::spareLongRings);
    // ... and the empty queue's idle moment makes new spares.
    EXPECT_FALSE (kernel->GetProxy().PopGuiMessage (message));
    EXPECT_EQ (arena.GetResidentRingCount (type), 2 * DelayMemoryPool::spareLongRings);
}

TEST (PluginSoftwareKernelTest, TheGuiEchoFlagIsSetAndCleared)
{
    auto kernel = std::make_unique<TestKernel>();
    EXPECT_FALSE (kernel->GetGuiEcho());
    kernel->SetGuiEcho (true);
    EXPECT_TRUE (kernel->GetGuiEcho());
    kernel->SetGuiEcho (false);
    EXPECT_FALSE (kernel->GetGuiEcho());
}

TEST (PluginSoftwareKernelTest, ProcessAllocatesNothingEvenWithFullQueues)
{
    auto kernel = vexel_test::MakeStartedKernel();
    AudioKernelProxy& proxy = kernel->GetProxy();
    kernel->programs[0].routing = 3;
    kernel->LoadTrack (1);
    std::vector<int16_t> record (200, 7);
    const float pitch = 0.25f;
    const int indexes[] = { 6, 7, 0, 0 };
    const uint32_t values[] = { 1, 2 };

    int round = 0;
    // Captures round by reference, so each call holds a different track: 2 in the warm-up, then 3,
    // 4 and 5. The parameter loop comes last because it fills the queue until a send is refused,
    // and anything sent after it would find no room.
    auto fill = [&]
    {
        for (int i = 0; i < 1024; ++i)
            proxy.SendMidiEvent (i % 2 == 0 ? 0x90 : 0x80, 36 + i % 16, 100);
        proxy.SendSampleData (58, 1, 1, 0, record.data(), 400, false);
        proxy.SendSampleData (49, 1, 1, 0, record.data(), 64, false);
        proxy.SendTypedValue (1, 56, 2, reinterpret_cast<const uint8_t*> (&pitch), 4);
        proxy.SendWordList (1, 52, indexes, 4, values);
        proxy.SendTrackHold (2 + round);  // a track is held once: a second hold would be fatal
        proxy.SendTrackRelease (8);
        while (proxy.SendParameter (P::selectedDrumVolume, 0.5f, true, false, true, false, false)) {}
    };

    fill();
    kernel->RunBlock();  // the first run through every path may touch lazily bound code
    int64_t allocations = 0;
    for (round = 1; round <= 3; ++round)
    {
        fill();
        // Created after fill, so allocations on the sending side are not counted, and destroyed at
        // the end of each round. The eight blocks give the kernel time to work through the
        // backlog.
        vexel_test::ScopedAllocationCounter counter;
        for (int block = 0; block < 8; ++block)
            kernel->RunBlock();
        allocations += counter.GetCount();
    }
    EXPECT_EQ (allocations, 0);
    // Guards against an empty success: zero allocations mean something only if many commands and
    // notes were really processed.
    EXPECT_GT (kernel->parameterCalls, 1000);
    EXPECT_GT (kernel->programs[0].notesOn, 1000);
    EXPECT_FALSE (kernel->IsStopped());

    // A compiler may remove a matching new and delete. Storing the pointer in a volatile static
    // keeps the pair, and the expected 1 also shows that the delete is not counted.
    static int* volatile probe = nullptr;
    vexel_test::ScopedAllocationCounter check;
    probe = new int (3);
    delete probe;
    EXPECT_EQ (check.GetCount(), 1) << "the counter sees this thread's allocations";
}

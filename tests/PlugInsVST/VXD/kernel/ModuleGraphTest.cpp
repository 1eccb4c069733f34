/*
 * Plays notes through a test kernel and checks which modules and buffers a voice takes, shares and
 * gives back as connections come and go. A test loads a list of links as track 1's program, plays
 * notes and runs blocks, then compares call counters, reference counts and free counts of the
 * pools with values read earlier. Edits to a playing track are sent through the kernel's proxy,
 * and the tests look at their effect only after running a block. Connections are addressed by
 * their index in the track's table, which shifts as entries come and go.
 */
#include "VoiceTestKernel.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/Voice.h"

#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class ModuleGraphTest : public ::testing::Test
{
protected:
    /** The index of a connection in track 1's table, or -1. */
    int IndexOf (int source, int port, int destination, int destinationPort)
    {
        // Looks the index up afresh on each call. An index kept from before an insertion or
        // removal may point at another connection, so tests ask again after each edit.
        return kernel->programs[0].GetManager().IndexOfEndpoints (source, port, 0, destination, destinationPort);
    }

    /** Inserts a connection into the playing track 1 where the editing side's table would put it. */
    int InsertLive (std::vector<Link>& links, const Link& link)
    {
        // The caller's list grows too, so that the next insertion works out its index with this
        // link in place. RemoveLive does not shorten the list, so insertions have to come before
        // removals within a test.
        links.push_back (link);
        const std::vector<ConnectionEntry> entries = VoiceTestKernel::Graph (links);
        const uint32_t key = ConnectionWord::MakeKey (link.source, link.sourcePort, 0, link.destination, link.destinationPort);
        int index = 0;
        // Finds the place by key, since the built table need not keep the order of links. The
        // entry is read right after the loop, so the link has to be in the table.
        while (index < (int) entries.size() && ConnectionWord::GetKey (entries[(size_t) index]) != key)
            ++index;
        int16_t stored[ConnectionRecord::wordCount];
        ConnectionRecord::Encode (entries[(size_t) index], stored);
        uint16_t values[ConnectionRecord::wordCount];
        // The cast keeps the 16 bits as they are; a stored -1 would travel as 0xFFFF.
        for (int i = 0; i < ConnectionRecord::wordCount; ++i)
            values[i] = (uint16_t) stored[i];
        kernel->GetProxy().SendConnectionBlock (1, index, values);
        return index;
    }

    void RemoveLive (int index) { kernel->GetProxy().SendModuleCommand16 (1, index); }

    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
    // Initialised from kernel, so it has to be declared after it.
    Voice* voices = kernel->GetVoices();
};
} // namespace

TEST_F (ModuleGraphTest, OnlyModulesSomethingReadsAreAllocatedAndProcessed)
{
    // Oscillator 2 feeds a Filter that feeds nothing; Oscillator 3 is not connected.
    std::vector<Link> links = SimpleVoice();
    links.push_back ({ 2, 0, 10, 0 });
    ASSERT_TRUE (kernel->LoadProgram (1, links));
    // Read after loading but before the note, so that the difference at the end covers only what
    // the voice takes.
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);

    kernel->Note (60, 100);
    kernel->RunBlock();
    for (int block = 0; block < 3; ++block)
        kernel->RunBlock();
    // The voice plays from the note's own block on: four blocks.
    EXPECT_EQ (TestVoiceModules::processCount[0], 4) << "the Keyboard, once per block";
    EXPECT_EQ (TestVoiceModules::processCount[14], 4);
    EXPECT_EQ (TestVoiceModules::processCount[1], 4);
    EXPECT_EQ (TestVoiceModules::processCount[20], 4);
    EXPECT_EQ (TestVoiceModules::processCount[2], 4) << "read by the Filter";
    EXPECT_EQ (TestVoiceModules::initCount[10], 0) << "a module only read from is no place in the order";
    EXPECT_EQ (TestVoiceModules::processCount[10], 0);
    EXPECT_EQ (TestVoiceModules::initCount[3], 0);
    // The two buffers are the outputs of Oscillators 1 and 2. The Filter's output has no reader
    // and costs nothing.
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree - 2) << "one buffer per read audio output";
}

TEST_F (ModuleGraphTest, ConnectionsFromOneOutputShareOneBufferUntilTheLastOneGoes)
{
    std::vector<Link> links = SimpleVoice();
    links.push_back ({ 1, 0, 10, 0 });   // Oscillator 1 also into Filter 1,
    // Without this link the Filter would feed nothing and be left out, and Oscillator 1's output
    // would have a single reader.
    links.push_back ({ 10, 0, 21, 0 });  // which sounds through Vca 2
    ASSERT_TRUE (kernel->LoadProgram (1, links));
    kernel->Note (60, 100);
    kernel->RunBlock();
    const int v = 0;
    ASSERT_EQ (voices[v].GetState(), Voice::stateSounding) << "started and rendered in the note's block";

    PortBuffer** sources = voices[v].GetConnectionSources();
    // The voice's source table runs parallel to the track's connection table, so the same index
    // serves both.
    PortBuffer* shared = sources[IndexOf (1, 0, 20, 0)];
    ASSERT_NE (shared, nullptr);
    EXPECT_TRUE (shared->IsFromPool());
    EXPECT_EQ (sources[IndexOf (1, 0, 10, 0)], shared);
    EXPECT_EQ (shared->referenceCount, 2);

    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);
    const int class0Free = kernel->GetModuleStatePools().GetFreeCount (0);
    // First of two removals: the buffer keeps one reader, so the reference count drops from 2 to 1
    // and the pool gets nothing back.
    RemoveLive (IndexOf (1, 0, 10, 0));
    kernel->RunBlock();
    EXPECT_EQ (sources[IndexOf (1, 0, 20, 0)], shared) << "the tables follow the removal";
    EXPECT_EQ (shared->referenceCount, 1);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree);

    // The count now reaches 0. The Filter stays, because its own link into Vca 2 is untouched, so
    // only one state of class 0 is freed.
    RemoveLive (IndexOf (1, 0, 20, 0));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree + 1) << "the last reader gone, the buffer goes back";
    EXPECT_EQ (kernel->GetModuleStatePools().GetFreeCount (0), class0Free + 1) << "and the source module with it";
    EXPECT_EQ (TestVoiceModules::releaseCount[1], 1);
    EXPECT_EQ (kernel->programs[0].GetManager().GetOrderPosition (1), ConnectionManager::none);
    EXPECT_EQ (voices[v].GetState(), Voice::stateSounding) << "the voice plays on";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (ModuleGraphTest, RemovingTheLastConnectionOfAVoiceSourceReleasesItInEveryVoice)
{
    std::vector<Link> links = SimpleVoice();
    links.push_back ({ 2, 0, 10, 0 });   // Oscillator 2 into Filter 1,
    links.push_back ({ 10, 0, 21, 0 });  // which sounds through Vca 2
    ASSERT_TRUE (kernel->LoadProgram (1, links));
    kernel->Note (60, 100);
    kernel->Note (64, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    ASSERT_EQ (kernel->CountVoices (0), 2);
    EXPECT_EQ (TestVoiceModules::initCount[2], 2) << "one Oscillator 2 in each voice";

    // Read while both voices hold their modules, so each voice shows up as one step in the
    // differences below.
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);
    const int class0Free = kernel->GetModuleStatePools().GetFreeCount (0);
    const int releases = TestVoiceModules::releaseCount[2];
    // A single command for the track, yet it has to reach every voice playing on it: two voices
    // give two releases, two states and two buffers.
    RemoveLive (IndexOf (2, 0, 10, 0));
    kernel->RunBlock();
    EXPECT_EQ (TestVoiceModules::releaseCount[2], releases + 2) << "released in both voices";
    EXPECT_EQ (kernel->GetModuleStatePools().GetFreeCount (0), class0Free + 2);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree + 2) << "each voice's output buffer goes back";
    EXPECT_EQ (kernel->programs[0].GetManager().GetOrderPosition (2), ConnectionManager::none);

    // Read after the release; one more block must leave it unchanged.
    const int processed = TestVoiceModules::processCount[2];
    kernel->RunBlock();
    EXPECT_EQ (TestVoiceModules::processCount[2], processed) << "no voice runs it any more";
    EXPECT_EQ (kernel->CountVoices (0), 2) << "both voices play on";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (ModuleGraphTest, ConnectionsInsertedAndRemovedWhileAVoicePlaysChangeItWithoutARestart)
{
    std::vector<Link> links = SimpleVoice();
    ASSERT_TRUE (kernel->LoadProgram (1, links));
    kernel->Note (60, 100);
    kernel->RunBlock();
    kernel->RunBlock();
    const int v = 0;
    ASSERT_EQ (voices[v].GetState(), Voice::stateSounding);
    // These three baselines are compared again after both removals; a buffer or state lost along
    // the way would leave the free count lower.
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);
    const int controlFree = kernel->GetPortBufferPool().GetFreeCount (false);
    const int class3Free = kernel->GetModuleStatePools().GetFreeCount (3);

    // A new modulator into the oscillator, and a second Vca into the track's second pair.
    InsertLive (links, { 22, 0, 1, 1 });
    // Both insertions are sent before a block runs, so this index has to allow for the first link,
    // which is already in links.
    InsertLive (links, { 1, 0, 21, 0 });
    kernel->RunBlock();
    EXPECT_EQ (TestVoiceModules::initCount[22], 1) << "the new source is made and initialised in the voice";
    EXPECT_EQ (TestVoiceModules::initCount[21], 1) << "so is the new Vca";
    EXPECT_EQ (TestVoiceModules::initCount[1], 1) << "no restart";
    EXPECT_TRUE (kernel->GetSendBuffer (0, 2)->IsFromPool()) << "the track's second send pair is in use now";
    const int lfoProcessed = TestVoiceModules::processCount[22];
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f);
    EXPECT_EQ (TestVoiceModules::processCount[22], lfoProcessed + 1);
    EXPECT_FLOAT_EQ (kernel->GetSendBuffer (0, 2)->values[0], 0.25f) << "Vca 2 mixes into pair 2";
    EXPECT_EQ (voices[v].GetState(), Voice::stateSounding);
    // A voice finds its modules by their position in the processing order, so the module number 22
    // is translated first. The new connection must point at that module's own output buffer.
    EXPECT_EQ (voices[v].GetConnectionSources()[IndexOf (22, 0, 1, 1)], voices[v].GetModule (
                  kernel->programs[0].GetManager().GetOrderPosition (22))->GetOutput (0));

    RemoveLive (IndexOf (22, 0, 1, 1));
    kernel->RunBlock();
    // Looked up only after a block has applied the first removal, so the index belongs to the
    // table as it now stands.
    RemoveLive (IndexOf (1, 0, 21, 0));
    kernel->RunBlock();
    EXPECT_EQ (TestVoiceModules::releaseCount[22], 1);
    EXPECT_EQ (TestVoiceModules::releaseCount[21], 1);
    // With no Vca left on the second pair, it falls back to the shared silent buffer instead of
    // holding one from the pool.
    EXPECT_EQ (kernel->GetSendBuffer (0, 2), SilentAudioBuffer());
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (false), controlFree);
    EXPECT_EQ (kernel->GetModuleStatePools().GetFreeCount (3), class3Free);
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.25f);
    EXPECT_EQ (voices[v].GetState(), Voice::stateSounding);
    EXPECT_EQ (TestVoiceModules::initCount[1], 1);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (ModuleGraphTest, AProgramLevelSourceHasOneBufferThatEveryVoiceCountsAndGivesBack)
{
    // The program's KeyTrigg gates the envelope of every voice.
    const std::vector<Link> links = { { 46, 0, 14, 0 }, { 1, 0, 20, 0 }, { 14, 0, 20, 1 } };
    // Read before the program is loaded, unlike in the other tests, because the program itself
    // takes a state and a buffer here.
    const int class1Free = kernel->GetModuleStatePools().GetFreeCount (1);
    const int controlFree = kernel->GetPortBufferPool().GetFreeCount (false);
    ASSERT_TRUE (kernel->LoadProgram (1, links));
    EXPECT_EQ (kernel->programs[0].GetSetUpReport().stateClasses[1], 1);
    EXPECT_EQ (kernel->programs[0].GetSetUpReport().controlBuffers, 1);

    // The program looks its module up by module number, not by order position as a voice does.
    ModuleSlot* keyTrigger = kernel->programs[0].GetModule (46);
    ASSERT_NE (keyTrigger, nullptr);
    PortBuffer* buffer = keyTrigger->GetOutput (0);
    ASSERT_TRUE (buffer->IsFromPool());
    // The single reference is the program's own; it keeps the buffer alive while no voice plays.
    EXPECT_EQ (buffer->referenceCount, 1);

    // Repeated so that a reference not given back would add up: a single one left over would make
    // the next round count 4 instead of 3.
    for (int round = 0; round < 3; ++round)
    {
        kernel->Note (60, 100);
        kernel->Note (64, 100);
        kernel->RunBlock();
        EXPECT_EQ (buffer->referenceCount, 3) << "one for the program, one per voice";
        EXPECT_EQ (voices[0].GetConnectionSources()[IndexOf (46, 0, 14, 0)], buffer);

        const uint8_t reset[] = { 45, 0, 0, 0 };  // stops every track's voices
        KernelMessage message;
        // Word 0 takes the body length in bytes, here 4, and the body itself is copied in behind
        // it.
        message.words[0] = sizeof (reset);
        std::memcpy (message.GetBodyBytes(), reset, sizeof (reset));
        ASSERT_TRUE (kernel->GetProxy().GetQueueB().Push (message.words));
        kernel->RunBlock();
        kernel->RunBlock();
        EXPECT_EQ (kernel->CountVoices (0), 0);
        EXPECT_EQ (buffer->referenceCount, 1) << "stopped voices give their references back";
    }

    // No voice is left by now, so what returns during these blocks is the program's own share.
    // Both free counts must reach their values from before loading.
    kernel->GetProxy().SendTrackHold (1);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    EXPECT_EQ (kernel->GetModuleStatePools().GetFreeCount (1), class1Free);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (false), controlFree);
}

/*
 * Drives a started TestKernel the way its host side would and checks what arrives inside. Most
 * tests send commands through the proxy or queue B, call RunBlock so that the kernel takes them,
 * and then read records, globals, pool counts or the messages it sends back. A successful send
 * only means that the command was queued; whether the kernel accepted it shows after the block.
 * The fixture makes a new kernel for each test, but steps within a test build on the state left by
 * the earlier ones.
 */
#include "TestKernel.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "VXD/kernel/VoiceSlotList.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using vexel_test::TestKernel;
using vexel_test::TestProgram;

namespace
{
// Copies the bit pattern rather than converting the number, since word commands carry floats as
// raw 32-bit words: 1.0f becomes 0x3F800000.
uint32_t Bits (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Goes through memcpy so that a float can be read at whatever byte offset a field has, without
// regard to alignment.
float Float (const uint8_t* bytes)
{
    float value;
    std::memcpy (&value, bytes, sizeof (value));
    return value;
}

class KernelBaseTest : public ::testing::Test
{
protected:
    std::unique_ptr<TestKernel> kernel = vexel_test::MakeStartedKernel();
    // Must stay declared after kernel, because members are initialised in declaration order and
    // this reference is taken from the kernel.
    AudioKernelProxy& proxy = kernel->GetProxy();

    /** Parses a body (as queue B would deliver it) and executes the stream. */
    void Execute (std::initializer_list<int> body)
    {
        // The list holds ints so that tests can write plain byte values; each is narrowed to a
        // byte here. Parsing and execution follow at once, so a test using this helper needs no
        // RunBlock.
        std::vector<uint8_t> bytes;
        for (int byte : body)
            bytes.push_back ((uint8_t) byte);
        kernel->ParseCommandBytes (bytes.data(), (int) bytes.size());
        kernel->ExecuteEvents();
    }

    std::vector<KernelMessage> DrainC()
    {
        // Empties the queue, so a later call returns only messages posted since this one. Tests
        // rely on that to show that nothing new was reported.
        std::vector<KernelMessage> messages;
        KernelMessage message;
        while (proxy.PopGuiMessage (message))
            messages.push_back (message);
        return messages;
    }

    // Dereferences the lookup directly, so the track and instance must name an existing record.
    ModuleInstance& Record (int track, int instance) { return *kernel->GetInstanceRecord (track, instance); }
};
} // namespace

TEST_F (KernelBaseTest, SetParameterHandsOverTheFiveFlagsInTheKernelsOrder)
{
    // The proxy's flag k is header bit 24 + k; the kernel passes bits 26, 24, 25, 27, 28.
    const int kernelArgumentOfFlag[] = { 1, 2, 0, 3, 4 };
    // One flag is set per pass. Flag 2, for example, is header bit 26 and must come out as
    // argument 0, while flag 0, bit 24, comes out as argument 1.
    for (int flag = 0; flag < 5; ++flag)
    {
        bool flags[5] {};
        flags[flag] = true;
        // The value differs in each pass, from 0.125 up to 0.625, so a parameter left over from
        // the pass before can't satisfy the checks.
        ASSERT_TRUE (proxy.SendParameter (P::selectedDrumVolume, 0.125f * (float) (flag + 1), flags[0], flags[1], flags[2], flags[3], flags[4]));
        kernel->RunBlock();
        EXPECT_EQ (kernel->parameterId, P::selectedDrumVolume);
        EXPECT_EQ (kernel->parameterValue, 0.125f * (float) (flag + 1));
        for (int argument = 0; argument < 5; ++argument)
            EXPECT_EQ (kernel->parameterFlags[argument], argument == kernelArgumentOfFlag[flag]) << "flag " << flag << " argument " << argument;
    }
}

TEST_F (KernelBaseTest, GlobalTableEntriesTakeNormalisedValuesAndIgnoreCellsOutsideTheTables)
{
    // Row 2, column 1, then two little-endian words: 0x80, 0x3F is 0x3F80 = 16256, and 0xC0, 0x1F
    // is 0x1FC0 = 8128. Dividing by 16256 and subtracting 0.5 gives the expected 0.5 and 0.0.
    Execute ({ 0xA4, 2, 1, 0, 0x80, 0x3F, 0xC0, 0x1F });  // values 16256 and 8128
    // Cells are stored row by row, so row 2, column 1 lies two full rows plus one cell in.
    const int cell = 2 * KernelGlobals::tableColumns + 1;
    EXPECT_FLOAT_EQ (kernel->GetGlobals().tableA[cell], 0.5f);
    EXPECT_FLOAT_EQ (kernel->GetGlobals().tableB[cell], 0.0f);

    // The row and the column equal to the table size are the first ones outside it. An unchecked
    // column would run on into the next row, and an unchecked row past the end of the table.
    Execute ({ 0xA4, KernelGlobals::tableRows, 0, 0, 0x80, 0x3F, 0x80, 0x3F });
    Execute ({ 0xA4, 0, KernelGlobals::tableColumns, 0, 0x80, 0x3F, 0x80, 0x3F });
    for (float value : kernel->GetGlobals().tableA)
        ASSERT_TRUE (value == 0.0f || value == 0.5f);
    EXPECT_FALSE (kernel->IsStopped());

    // A raw value of 0 marks the lower end of the same scale, 0 / 16256 - 0.5 = -0.5.
    Execute ({ 0xC5, 0, 0, 0, 0x00, 0x00 });
    EXPECT_FLOAT_EQ (kernel->GetGlobals().commandFloat, -0.5f);
}

TEST_F (KernelBaseTest, WordListsWriteDspWordsButNeverTheKernelsHeader)
{
    ModuleInstance& record = Record (3, 52);
    // Gives the record its globals pointer and indexes first, so that the copy taken next holds a
    // meaningful header to compare with at the end.
    record.Init (3, 52, &kernel->GetGlobals());
    const ModuleInstance before = record;

    struct Case { int indexes[4]; uint32_t values[4]; int dspWord; uint32_t expected; };
    // Index n addresses DSP word n - 6, as indexes 0 to 5 cover the 24-byte header: 6 is word 0
    // and 9 is word 3. The rows share one record and depend on their order; the last two expect
    // word 0 to still hold the 11 written by the first.
    const Case cases[] = {
        { { 6, 9, 0, 0 }, { 11, 12 }, 0, 11 },
        { { 6, 9, 0, 0 }, { 11, 12 }, 3, 12 },
        { { 7, 0, 8, 0 }, { 21, 22 }, 2, 0 },       // the entries after a 0 are not sent
        { { 5, 0, 0, 0 }, { 99 }, 0, 11 },          // header words are refused
        { { 255, 0, 0, 0 }, { 77 }, 0, 11 },        // past the record's block
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (proxy.SendWordList (3, 52, c.indexes, 4, c.values));
        kernel->RunBlock();
        uint32_t word;
        std::memcpy (&word, record.dspValues + 4 * c.dspWord, 4);
        EXPECT_EQ (word, c.expected) << "DSP word " << c.dspWord;
    }
    // The refused lists must leave these fields as they were. An overwritten dspValues or
    // dspCapacity would send later writes to the wrong memory or past its end.
    EXPECT_EQ (record.globals, before.globals);
    EXPECT_EQ (record.instanceIndex, before.instanceIndex);
    EXPECT_EQ (record.dspValues, before.dspValues);
    EXPECT_EQ (record.dspCapacity, before.dspCapacity);

    // The leading 0 ends the list at once, so the valid index 6 behind it is not reached and word
    // 0 keeps its 11 instead of becoming 5.
    const int first[] = { 0, 6, 0, 0 };
    const uint32_t value[] = { 5, 5 };
    ASSERT_TRUE (proxy.SendWordList (3, 52, first, 4, value));
    kernel->RunBlock();
    uint32_t word;
    std::memcpy (&word, record.dspValues, 4);
    EXPECT_EQ (word, 11u) << "a list whose first index is 0 writes nothing";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (KernelBaseTest, TheGlobalSettingsTempoFollowsItsWords)
{
    // Instance 1171 travels as its low byte.
    const int tempoWord[] = { 6, 0, 0, 0 };
    // 1171 is 4 * 256 + 147, so 147 is what travels. Word 6 is the record's first DSP word and
    // takes the tempo as float bits; both the kernel's tempo and the globals' tempo must follow
    // it.
    const uint32_t tempo[] = { Bits (133.0f) };
    ASSERT_TRUE (proxy.SendWordList (0, 1171, tempoWord, 4, tempo));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetKernelTempo(), 133.0f);
    EXPECT_EQ (kernel->GetTempo(), 133.0f);

    // Changes the globals' tempo so that it differs from the kernel's 133. Only then does the
    // check below show which way word 10 copies.
    kernel->SetTempo (90.0f);
    const int sourceWord[] = { 10, 0, 0, 0 };
    const uint32_t fromGlobals[] = { 1 };
    ASSERT_TRUE (proxy.SendWordList (0, 1171, sourceWord, 4, fromGlobals));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetKernelTempo(), 90.0f) << "a non-zero word 10 makes the kernel take the globals' tempo";

    // The kernel took 90 when the previous command ran. With 70 now in the globals, a result of 90
    // can only have been copied from the kernel.
    kernel->SetTempo (70.0f);
    const uint32_t fromKernel[] = { 0 };
    const int sourceWordAgain[] = { 10, 0, 0, 0 };
    ASSERT_TRUE (proxy.SendWordList (0, 1171, sourceWordAgain, 4, fromKernel));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetTempo(), 90.0f) << "0 gives the globals the kernel's tempo";
}

TEST_F (KernelBaseTest, TypedValuesWriteTheirFieldAtItsOffsetWhenEverythingFits)
{
    ModuleInstance& sample = Record (1, TestProgram::sampleInstance);
    // Counts the accepted writes to sample data: the two good values below raise it by 2, and the
    // refused ones must leave it there.
    const uint32_t changesBefore = kernel->GetGlobals().sampleDataChangeCounter;

    const float pitch = 0.75f;
    // Field 2 lies at byte 4 and field 6 at byte 16, as the comparisons after the block show. A
    // return of 1 says that the value was sent, not that the kernel will store it.
    ASSERT_EQ (proxy.SendTypedValue (1, 56, 2, reinterpret_cast<const uint8_t*> (&pitch), 4), 1);
    const uint8_t loopStart[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_EQ (proxy.SendTypedValue (1, 56, 6, loopStart, 8), 1);
    kernel->RunBlock();
    EXPECT_EQ (Float (sample.dspValues + 4), 0.75f);
    EXPECT_EQ (std::memcmp (sample.dspValues + 16, loopStart, 8), 0);
    EXPECT_EQ (kernel->GetGlobals().sampleDataChangeCounter, changesBefore + 2);

    // None of these may write anything.
    const float gain = 2.0f;
    // These sends also return 1, because the refusal happens in the kernel. Each breaks a single
    // condition, so one missing check is enough to let a value through.
    ASSERT_EQ (proxy.SendTypedValue (1, 56, 11, reinterpret_cast<const uint8_t*> (&gain), 4), 1);  // no field 11
    ASSERT_EQ (proxy.SendTypedValue (1, 56, 10, reinterpret_cast<const uint8_t*> (&gain), 2), 1);  // value shorter than its field
    ASSERT_EQ (proxy.SendTypedValue (1, 2000, 10, reinterpret_cast<const uint8_t*> (&gain), 4), 1); // no such instance
    ASSERT_EQ (proxy.SendTypedValue (1, 52, 1, reinterpret_cast<const uint8_t*> (&gain), 4), 1);   // a kind without fields
    ASSERT_EQ (proxy.SendTypedValue (17, 56, 10, reinterpret_cast<const uint8_t*> (&gain), 4), 1); // no such track
    kernel->RunBlock();
    // Field 10 lies at byte 40, the target of the short value, so a partly written gain would show
    // here.
    EXPECT_EQ (Float (sample.dspValues + 40), 0.0f);
    EXPECT_EQ (kernel->GetGlobals().sampleDataChangeCounter, changesBefore + 2);
    EXPECT_FALSE (kernel->IsStopped());

    // A zone's slot field at offset 44 + 2k.
    const int16_t slot = 17;
    // Field 48 is k = 1, which puts the slot at byte 44 + 2 * 1 = 46 of the zone record, the
    // offset read back below.
    ASSERT_EQ (proxy.SendTypedValue (1, 1080, 48, reinterpret_cast<const uint8_t*> (&slot), 2), 1);
    kernel->RunBlock();
    int16_t stored;
    std::memcpy (&stored, Record (1, 1080).dspValues + 46, 2);
    EXPECT_EQ (stored, 17);
}

TEST_F (KernelBaseTest, RecordChunksLoadAtTheirOffsetsAndRefuseWhatDoesNotFit)
{
    // 300 16-bit words of a FakeSource record (instance 52): chunks of 256, 256 and 88 bytes.
    std::vector<int16_t> image (300);
    // Each word gets its own value, 1000 to 1299, so a chunk copied to the wrong offset can't pass
    // the comparison.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (int16_t) (1000 + i);
    ModuleInstance& record = Record (2, 52);
    // Set by hand to values other than 0, so that both outcomes can be told apart: kept by an
    // ordinary load, cleared by a replacing one.
    record.connectionsIn = 3;
    record.connectionsOut = 4;

    ASSERT_TRUE (proxy.SendSampleData (58, 1, 2, 0, image.data(), 600, false));
    kernel->RunBlock();
    EXPECT_EQ (kernel->chunksOffered, 3);
    EXPECT_EQ (kernel->lastChunk.instance, 52);
    EXPECT_TRUE (kernel->lastChunk.lastChunk);

    const uint8_t* wire = reinterpret_cast<const uint8_t*> (image.data());
    const int capacity = TestProgram::recordBytes;
    // Byte 24 of the image lands at DSP byte 0, so chunk 1, which starts at image byte 256, lands
    // at 232. The first two chunks fill 512 - 24 = 488 bytes.
    EXPECT_EQ (std::memcmp (record.dspValues, wire + ModuleInstance::wireHeaderBytes, 512 - ModuleInstance::wireHeaderBytes), 0)
        << "chunks 0 and 1: the image after its 24-byte header";
    // Chunk 2 would cover DSP bytes 488 to 575. The part of it that lies inside the record must
    // stay 0 too, which proves that an oversized chunk is refused and not cut to fit.
    for (int i = 512 - ModuleInstance::wireHeaderBytes; i < capacity; ++i)
        ASSERT_EQ (record.dspValues[i], 0) << "chunk 2 does not fit the record and is refused whole, byte " << i;

    // The image's first 24 bytes hold 1000 to 1011. Had they been copied over the record, this
    // pointer and the indexes below would be garbage.
    EXPECT_EQ (record.globals, &kernel->GetGlobals()) << "the wire header never lands on the kernel's header";
    EXPECT_EQ (record.kind, 58);
    EXPECT_EQ (record.instanceIndex, 52);
    EXPECT_EQ (record.trackRow, 2);
    EXPECT_EQ (record.connectionsIn, 3) << "loading keeps the connection counts";
    EXPECT_EQ (record.connectionsOut, 4);

    // The last argument asks for a replacement. 200 bytes fit in a single chunk, so one block is
    // enough to see the connection counts cleared.
    ASSERT_TRUE (proxy.SendSampleData (58, 1, 2, 0, image.data(), 200, true));
    kernel->RunBlock();
    EXPECT_EQ (record.connectionsIn, 0) << "replacing leaves them cleared";
    EXPECT_EQ (record.connectionsOut, 0);
}

TEST_F (KernelBaseTest, ChunksTheKernelTakesOrThatNameNoRecordAreNotCopied)
{
    // A pattern without zero bytes, so even one copied byte would show in a record that starts out
    // as zeros.
    std::vector<int16_t> image (40, 0x5555);
    // The test kernel now claims each offered chunk for itself, and the base must then leave the
    // record alone.
    kernel->takeChunks = true;
    ASSERT_TRUE (proxy.SendSampleData (58, 1, 2, 0, image.data(), 80, false));
    kernel->RunBlock();
    EXPECT_EQ (Record (2, 52).dspValues[0], 0);

    kernel->takeChunks = false;
    ASSERT_TRUE (proxy.SendSampleData (58, 1, 17, 0, image.data(), 80, false));  // no track 17
    ASSERT_TRUE (proxy.SendSampleData (3, 1, 2, 0, image.data(), 80, false));    // no Oscillator on level 1
    ASSERT_TRUE (proxy.SendSampleData (58, 1, 2, 1, image.data(), 80, false));   // only one FakeSource
    // Two bytes are less than the 24-byte wire header, so there is no payload, and subtracting the
    // header from the length must not lead to a copy.
    const int16_t tiny[1] = { 7 };
    ASSERT_TRUE (proxy.SendSampleData (58, 1, 2, 0, tiny, 2, false));
    kernel->RunBlock();
    // One offer comes from the chunk taken above and three from this group: the missing
    // Oscillator, the second FakeSource and the tiny image.
    EXPECT_EQ (kernel->chunksOffered, 4) << "the track outside 1 to 16 is not even offered";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (KernelBaseTest, TheGlobalSettingsRecordAndSampleRecordsReachTheGlobals)
{
    std::vector<int16_t> image (16, 0);
    const float tempo = 140.0f;
    // Word 24 / 2 = 12 is the first one behind the wire header. The float fills words 12 and 13,
    // which become the record's first DSP word, the same place that word 6 of a word list
    // addresses.
    std::memcpy (&image[ModuleInstance::wireHeaderBytes / 2], &tempo, sizeof (tempo));
    ASSERT_TRUE (proxy.SendSampleData (64, 2, 0, 0, image.data(), 32, false));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetTempo(), 140.0f);
    EXPECT_EQ (kernel->GetKernelTempo(), 140.0f);

    const uint32_t changes = kernel->GetGlobals().sampleDataChangeCounter;
    ASSERT_TRUE (proxy.SendSampleData (100, 1, 1, 0, image.data(), 32, false));
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetGlobals().sampleDataChangeCounter, changes + 1);
}

TEST_F (KernelBaseTest, AnEffectRecordGetsFreshBuffersOnATrackAndSilenceGlobally)
{
    std::vector<int16_t> image (16, 0);
    image[ModuleInstance::wireHeaderBytes / 2] = 22;  // nested kind: Bypass
    PortBufferPool& pool = kernel->GetPortBufferPool();
    // Taken as a baseline, since the test cares only about the difference: two buffers, one for
    // each port, while the effect is loaded.
    const int free = pool.GetFreeCount (true);

    ASSERT_TRUE (proxy.SendSampleData (49, 1, 1, 0, image.data(), 32, false));
    kernel->RunBlock();
    auto* insert = static_cast<EffectContainer*> (kernel->programs[0].GetModule (49));
    ASSERT_NE (insert->ports[0], nullptr);
    EXPECT_TRUE (insert->ports[0]->IsFromPool());
    EXPECT_TRUE (insert->ports[1]->IsFromPool());
    EXPECT_EQ (insert->ports[0]->referenceCount, 1);
    EXPECT_EQ (insert->nestedKind, 22);
    EXPECT_EQ (Record (1, 49).phase, 2);
    EXPECT_EQ (pool.GetFreeCount (true), free - 2);

    // Loads the same effect again without unloading it. If the old ports were not given back, the
    // count would fall to free - 4.
    ASSERT_TRUE (proxy.SendSampleData (49, 1, 1, 0, image.data(), 32, false));
    kernel->RunBlock();
    EXPECT_EQ (pool.GetFreeCount (true), free - 2) << "a reload returns the buffers of the load before";

    ASSERT_TRUE (proxy.SendSampleData (49, 2, 0, 2, image.data(), 32, false));  // return effect 1: instance 1166
    kernel->RunBlock();
    auto* global = static_cast<EffectContainer*> (kernel->GetGlobalInstanceData (1166));
    // A global effect gets the shared silent buffer on both ports and takes nothing from the pool.
    // Its reference count stays at 0, so sharing it leaves no references to give back.
    EXPECT_EQ (global->ports[0], SilentAudioBuffer());
    EXPECT_EQ (global->ports[1], SilentAudioBuffer());
    EXPECT_EQ (SilentAudioBuffer()->referenceCount, 0);
    EXPECT_EQ (pool.GetFreeCount (true), free - 2);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (KernelBaseTest, NoteHoldKeepsNoteOffsBackUntilItGoesOff)
{
    kernel->LoadTrack (1);
    TestProgram& program = kernel->programs[0];
    const uint8_t holdOn[] = { KernelOpcode::noteHold, 1, 1, 0 };
    // Tracks count from 1 here, so track 0 would become slot -1. It must be ignored instead of
    // setting a hold outside the slots.
    const uint8_t holdOnSlotMinusOne[] = { KernelOpcode::noteHold, 0, 1, 0 };
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), holdOnSlotMinusOne, 4));
    kernel->RunBlock();
    for (int slot = 0; slot < KernelBase::trackCount; ++slot)
        ASSERT_FALSE (kernel->IsNoteHoldOn (slot)) << "track 0 names no slot: " << slot;
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), holdOn, 4));
    // Run before the notes are sent, so that the hold is already in force when the note-offs
    // arrive.
    kernel->RunBlock();
    ASSERT_TRUE (kernel->IsNoteHoldOn (0));

    proxy.SendGuiControlEvent91 (0x90, 60, 100);
    // Sends note-offs for 40 to 72. The hold keeps 32 of them; the 33rd pushes out the oldest, 40,
    // which is the one note-off the program sees. The note-on isn't held back.
    for (int note = 0; note < 33; ++note)
        proxy.SendGuiControlEvent91 (0x80, 40 + note, 0);
    kernel->RunBlock();
    EXPECT_EQ (program.notesOn, 1);
    EXPECT_EQ (program.notesOff, 1) << "the 33rd held note-off forces the oldest out";
    EXPECT_EQ (program.lastNote, 40);
    EXPECT_EQ (kernel->GetHeldNoteCount (0), 32);

    const uint8_t holdOff[] = { KernelOpcode::noteHold, 1, 0, 0 };
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), holdOff, 4));
    // Takes two blocks to show: this one clears the hold, and the next one delivers the 32 kept
    // note-offs. That makes 1 + 32 = 33 in total, with the newest, 72, coming last.
    kernel->RunBlock();
    EXPECT_EQ (program.notesOff, 1) << "the hold goes off after this block's render";
    kernel->RunBlock();
    EXPECT_EQ (program.notesOff, 33);
    EXPECT_EQ (program.lastNote, 72);
    EXPECT_EQ (kernel->GetHeldNoteCount (0), 0);
}

TEST_F (KernelBaseTest, AHeldTrackIsRebuiltAndReportsReadyThenPlayable)
{
    TestProgram& program = kernel->programs[4];
    // Set before LoadTrack, which takes the send buffers according to it. Here sends 0 and 1 get
    // pool buffers and send 2 stays on the shared silent one.
    program.routing = 1;
    PortBufferPool& pool = kernel->GetPortBufferPool();
    const int free = pool.GetFreeCount (true);

    kernel->LoadTrack (5);
    ASSERT_TRUE (kernel->IsTrackPlayable (4));
    EXPECT_TRUE (kernel->GetSendBuffer (4, 0)->IsFromPool());
    EXPECT_TRUE (kernel->GetSendBuffer (4, 1)->IsFromPool());
    EXPECT_EQ (kernel->GetSendBuffer (4, 2), SilentAudioBuffer());
    EXPECT_EQ (pool.GetFreeCount (true), free - 2);

    ASSERT_TRUE (proxy.SendTrackHold (5));
    // This block already starts the countdown, so with the three 2s in the list below it makes the
    // four countdown blocks.
    kernel->RunBlock();
    EXPECT_EQ (kernel->GetTrackState (4), KernelBase::trackHoldCountdown);
    EXPECT_FALSE (kernel->IsTrackEnabled (4));
    EXPECT_TRUE (program.IsFadeOutRequested());
    EXPECT_EQ (kernel->holdNotices, 1);
    EXPECT_EQ (kernel->lastHoldTrack, 5);

    std::vector<uint32_t> events;
    std::vector<int> states;
    for (int block = 0; block < 8; ++block)
    {
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (4));
        // Drained in every block so that repeated reports would show up. The track stays in state
        // 5 for three blocks, yet only one ready event may appear.
        for (const auto& message : DrainC())
            events.push_back (message.words[1]);
    }
    EXPECT_EQ (states, (std::vector<int> { 2, 2, 2, 3, 4, 5, 5, 5 })) << "4 blocks of countdown, silence and unload, ready";
    EXPECT_TRUE (program.IsIdle());
    EXPECT_FALSE (kernel->IsTrackLoaded (4));
    EXPECT_EQ (kernel->GetSendBuffer (4, 0), SilentAudioBuffer()) << "the unload returns the send buffers";
    EXPECT_EQ (pool.GetFreeCount (true), free);
    // 0x10 is 1 << 4, the bit of slot 4, which is track 5. The tracks' mask sits above the event
    // code in the low byte.
    EXPECT_EQ (events, (std::vector<uint32_t> { (0x10u << 8) | KernelEvent::programReady }));

    ASSERT_TRUE (proxy.SendTrackRelease (5));
    for (int block = 0; block < 4; ++block)
        kernel->RunBlock();
    EXPECT_EQ (kernel->GetTrackState (4), KernelBase::trackPlayable);
    EXPECT_TRUE (kernel->IsTrackPlayable (4));
    const auto reports = DrainC();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].words[0], 8u);
    EXPECT_EQ (reports[0].words[1], (0x10u << 8) | KernelEvent::playableTracks);
    kernel->RunBlock();
    EXPECT_TRUE (DrainC().empty()) << "an unchanged playable mask is not reported again";
    // The track holds two pool buffers again, as after its first load, so a full cycle of hold and
    // release loses none.
    EXPECT_EQ (pool.GetFreeCount (true), free - 2);
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (KernelBaseTest, AHeldTrackWaitsAfterItsCountdownUntilNoVoiceOfItIsLeft)
{
    kernel->LoadTrack (5);
    ASSERT_TRUE (kernel->IsTrackPlayable (4));
    ASSERT_TRUE (proxy.SendTrackHold (5));
    kernel->RunBlock();

    // A voice of the track that is still in the voice slot list when the countdown ends.
    VoiceSlotList& voices = kernel->GetVoiceSlotList();
    // Added by hand for slot 4 after the hold has begun. No program plays it, so it stays in the
    // list until the test removes it.
    ASSERT_GE (voices.Insert (7, 4, VoiceSlotList::stateReleasing, false, 60, true, 0), 0);
    ASSERT_NE (voices.GetTrackMask (4), 0);

    std::vector<int> states;
    for (int block = 0; block < 8; ++block)
    {
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (4));
    }
    // State 3 is reached on time but not left, in contrast to the test above, where it lasts a
    // single block.
    EXPECT_EQ (states, (std::vector<int> { 2, 2, 2, 3, 3, 3, 3, 3 }))
        << "the countdown ends, then the track waits while a voice of it is left";
    EXPECT_TRUE (DrainC().empty()) << "no ready report while it waits";

    // Once the voice is gone, the very next block moves on to state 4, and the one after it
    // reports the track as ready.
    ASSERT_GE (voices.Remove (7), 0);
    states.clear();
    std::vector<uint32_t> events;
    for (int block = 0; block < 3; ++block)
    {
        kernel->RunBlock();
        states.push_back (kernel->GetTrackState (4));
        for (const auto& message : DrainC())
            events.push_back (message.words[1]);
    }
    EXPECT_EQ (states, (std::vector<int> { 4, 5, 5 }));
    EXPECT_EQ (events, (std::vector<uint32_t> { (0x10u << 8) | KernelEvent::programReady }));
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (KernelBaseTest, ControllersAddressSlotsZeroToThreeByChannelBits)
{
    // Makes slots 0 and 1 playable through a hold and a release. Slot 2 is left out on purpose, as
    // the checks below need a slot that is addressed but not playable.
    for (int track = 1; track <= 2; ++track)
    {
        proxy.SendTrackHold (track);
        kernel->RunBlock();
    }
    // The unload has to finish before the release. In the rebuild test above, the ready state 5 is
    // reached in the sixth block after the one that takes the hold.
    for (int block = 0; block < 6; ++block)
        kernel->RunBlock();
    proxy.SendTrackRelease (1);
    proxy.SendTrackRelease (2);
    for (int block = 0; block < 3; ++block)
        kernel->RunBlock();
    ASSERT_EQ (kernel->GetTrackState (0), KernelBase::trackPlayable);
    ASSERT_EQ (kernel->GetTrackState (1), KernelBase::trackPlayable);

    // The low four bits are a mask of slots, not a channel number. The data bytes join to 0x60 <<
    // 7 = 12288, and 12288 / 16384 - 0.5 = 0.25.
    proxy.SendMidiEvent (0xE2, 0, 0x60);   // pitch bend, channel bits 0b0010: slot 1 only
    proxy.SendMidiEvent (0xB7, 1, 96);     // modulation coarse, channel bits 0b0111: slots 0 to 2
    kernel->RunBlock();
    EXPECT_FLOAT_EQ (kernel->programs[1].GetInputLevel (0), 0.25f);
    EXPECT_EQ (kernel->programs[0].GetInputLevel (0), 0.0f);
    EXPECT_FLOAT_EQ (kernel->programs[0].GetControllerValue (0), 0.25f) << "96 << 7 x 2^-14 - 0.5";
    EXPECT_FLOAT_EQ (kernel->programs[1].GetControllerValue (0), 0.25f);
    // Slot 2 is named by the mask 0b0111, so its 0 proves that controllers pass by slots that are
    // not playable.
    EXPECT_EQ (kernel->programs[2].GetControllerValue (0), 0.0f) << "slot 2 is not playable";

    // In MIDI, 0xFA is the real-time Start message and 0xFC is Stop.
    proxy.SendMidiEvent (0xFA, 0, 0);
    kernel->RunBlock();
    EXPECT_TRUE (kernel->IsClockRunning());
    proxy.SendMidiEvent (0xFC, 0, 0);
    kernel->RunBlock();
    EXPECT_FALSE (kernel->IsClockRunning());
}

TEST_F (KernelBaseTest, AHoldOfAllTracksRefusesEveryNoteUntilTheirRelease)
{
    kernel->LoadTrack (1);
    // Track 0 stands for all tracks in both the hold and the release.
    ASSERT_TRUE (proxy.SendTrackHold (0));
    kernel->RunBlock();
    EXPECT_FALSE (kernel->NoteToTracks (9, 0, 60, 100));

    ASSERT_TRUE (proxy.SendTrackRelease (0));
    // One block is enough here, with no countdown and reload as for a single held track, and the
    // loaded track takes notes again.
    kernel->RunBlock();
    EXPECT_TRUE (kernel->NoteToTracks (9, 0, 60, 100));
}

TEST_F (KernelBaseTest, BrokenCommandsStopTheEngineWithTheirCodes)
{
    struct Case
    {
        const char* name;
        void (*send) (TestKernel&);
        FatalErrorCodes codes;
    };
    const Case cases[] = {
        { "refused extended command",
          [] (TestKernel& k)
          {
              // Makes the test kernel's handler refuse the command, which the base has to treat as
              // fatal.
              k.extendedResult = -1;
              const uint8_t command[] = { KernelOpcode::drumMachineCommand, 13, 0, 0 };
              vexel_test::PushBody (k.GetProxy().GetQueueB(), command, 4);
          },
          EngineFatalCode::extendedCommandRefused },
        { "hold of a track already counting down",
          [] (TestKernel& k)
          {
              // Both holds are taken in the same block: the first starts the countdown and the
              // second then finds track 3 already in it.
              k.GetProxy().SendTrackHold (3);
              k.GetProxy().SendTrackHold (3);
          },
          EngineFatalCode::holdInWrongState },
        { "instance command without its word",
          [] (TestKernel& k)
          {
              // Only the four header bytes are pushed, although this command needs a further word
              // behind them.
              const uint8_t command[] = { KernelOpcode::moduleInstance, 1, 0, 3 };
              vexel_test::PushBody (k.GetProxy().GetQueueB(), command, 4);
          },
          EngineFatalCode::incompleteCommand },
    };
    for (const auto& c : cases)
    {
        // Each case gets its own kernel, because a fatal error leaves the engine stopped and would
        // hide the outcome of the next case.
        auto fresh = vexel_test::MakeStartedKernel();
        c.send (*fresh);
        EXPECT_EQ (fresh->RunBlock(), 0.0f) << c.name << ": silence from the failing block on";
        EXPECT_TRUE (fresh->IsStopped()) << c.name;
        EXPECT_EQ (fresh->GetFatalError().GetFirstCode(), c.codes.first) << c.name;
        EXPECT_EQ (fresh->GetFatalError().GetSecondCode(), c.codes.second) << c.name;
    }
}

TEST_F (KernelBaseTest, AnExtendedCommandCanTakeItsFurtherWords)
{
    // Drum-machine command 36: parameter 3117 and 1.0f behind the header.
    const uint8_t body[] = { 0xD3, 36, 12, 0, 0x2D, 0x0C, 0, 0, 0, 0, 0x80, 0x3F };
    ASSERT_TRUE (vexel_test::PushBody (proxy.GetQueueB(), body, sizeof (body)));
    kernel->extendedWordsToTake = 2;
    kernel->RunBlock();
    EXPECT_EQ (kernel->extendedCalls, 1);
    EXPECT_EQ (kernel->lastExtendedWord, 0x000C24D3u);
    EXPECT_EQ (kernel->extendedWords[0], 3117u);
    EXPECT_EQ (kernel->extendedWords[1], Bits (1.0f));
    // The two further words must be gone from the stream. Left behind, they would be read as the
    // headers of new commands.
    EXPECT_EQ (kernel->GetEventStream().GetReadableCount(), 0);
    EXPECT_FALSE (kernel->IsStopped());
}

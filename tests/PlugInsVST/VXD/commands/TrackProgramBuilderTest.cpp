/*
 * Covers building a track program and sending it to the kernel. The builder tests look at records,
 * at the engine images made from them, at the connection list and at raw payloads, mostly by
 * checking bytes at known offsets. The transfer test plays the kernel's side by hand: it starts a
 * transfer, feeds in reports and reads the command queue to see what went out and when. An engine
 * image is a 24-byte head followed by a value block, and many of the expected sizes and offsets
 * follow from that.
 */
#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/commands/TrackProgramBuilder.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/program/ProgramHeaderWords.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;

namespace
{
ModuleStateWords View (std::vector<int16_t>& image)
{
    // The image is counted in 16-bit words but viewed as bytes, hence the doubling.
    return ModuleStateWords::OfImage (reinterpret_cast<uint8_t*> (image.data()), image.size() * 2);
}

int CountMessages (AudioKernelProxy& proxy, int opcodeNumber)
{
    int count = 0;
    KernelMessage message;
    // Empties the queue while counting and drops messages with other opcodes, so a later call sees
    // just what was sent in between. The mask leaves the opcode's number without its other bits.
    while (proxy.PopGuiCommand (message))
        if ((message.GetOpcode() & KernelOpcode::numberMask) == opcodeNumber)
            ++count;
    return count;
}
} // namespace

TEST (TrackProgramBuilder, TheProgramHeaderGivesTheTrackThePadsNote)
{
    for (int track : { 1, 9, 16 })
    {
        TrackProgramBuilder program (track);
        ASSERT_TRUE (program.HasRecord (TrackProgramBuilder::programHeaderInstance));
        std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (*program.Record (TrackProgramBuilder::programHeaderInstance), 44100.0f);
        ASSERT_FALSE (image.empty());
        const uint32_t range = View (image).GetBits (ProgramHeaderWords::noteRange);
        // The two lowest bytes are the ends of the note range, and both must be 59 + track: 60 for
        // track 1, 75 for track 16. Equal ends leave the track one single note.
        EXPECT_EQ ((int) (range & 0xff), 59 + track);
        EXPECT_EQ ((int) ((range >> 8) & 0xff), 59 + track);
    }
    EXPECT_EQ (TrackProgramBuilder (0).GetTrack(), 1) << "a track outside 1 to 16 is track 1";
}

TEST (TrackProgramBuilder, TheEngineImageCarriesTheVersionAndTheLoadedValues)
{
    TrackProgramBuilder program (3);
    std::vector<int16_t>* oscillator = program.Record (1);
    ASSERT_NE (oscillator, nullptr);
    EXPECT_NE ((*oscillator)[3], -1) << "made present";
    std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (*oscillator, 44100.0f);
    // Twelve words are the 24-byte head, so anything above that means that a value block follows.
    // The check also guards the byte reads below.
    ASSERT_GT (image.size(), 12u);
    const auto* bytes = reinterpret_cast<const uint8_t*> (image.data());
    EXPECT_EQ (bytes[10], ModuleKinds::oscillator);
    EXPECT_EQ (bytes[ModuleStateWords::versionByteOffset], ModuleRecordHeader::GetVersion (oscillator->data()));
    EXPECT_EQ (View (image).GetVersion(), 3);

    // The last argument limits the value block in bytes: 24 + 16 bytes make 20 words.
    std::vector<int16_t> limited = TrackProgramBuilder::MakeEngineImage (*oscillator, 44100.0f, 16);
    EXPECT_EQ (limited.size(), (24u + 16u) / 2u) << "a value block no larger than its place";

    // An effect slot's engine form holds its nested kind (an empty slot here) and mix.
    std::vector<int16_t> effect ((size_t) EffectSlotRecord::lengthWords);
    ASSERT_TRUE (EffectSlotRecord::Init (effect, 0, EffectSlotRecord::emptyKind, 1));
    effect[EffectSlotRecord::mixWord] = 8128;
    std::vector<int16_t> effectImage = TrackProgramBuilder::MakeEngineImage (effect, 44100.0f);
    // Sizes here are in 16-bit words, so twice the record's length means four image bytes for one
    // record word.
    ASSERT_EQ (effectImage.size(), (size_t) EffectSlotRecord::lengthWords * 2);
    EXPECT_EQ (View (effectImage).GetBits (6) & 0xff, (uint32_t) ModuleKinds::bypass);
    // 8128 is half of 16256 and has to arrive as 0.5 in the engine's float form.
    EXPECT_FLOAT_EQ (View (effectImage).GetFloat (7), 0.5f);

    // Kinds without a LOAD handler, and records shorter than their header, have no engine form.
    std::vector<int16_t> trigger ((size_t) 16);
    ASSERT_GT (ModuleRecordDefaults::Write (ModuleKinds::keyTrigg, 0, 1, trigger), 0);
    EXPECT_TRUE (TrackProgramBuilder::MakeEngineImage (trigger, 44100.0f).empty());
    // Two words are too few for a header, so the builder must return an empty image.
    EXPECT_TRUE (TrackProgramBuilder::MakeEngineImage (std::span<const int16_t> (oscillator->data(), 2), 44100.0f).empty());

    EXPECT_EQ (program.Record (51), nullptr) << "the connection list is not a module record";
    EXPECT_EQ (program.Record (56 + 256), nullptr) << "nor a sample record whose number a chunk cannot carry";
    EXPECT_FALSE (program.SetColumn (1, 2, 5)) << "header words are not columns";
    EXPECT_FALSE (program.SetColumn (1, 400, 5));
}

TEST (TrackProgramBuilder, ConnectionsNeedEndsThatExistAndTravelBehindTheRecordHead)
{
    TrackProgramBuilder program (1);
    EXPECT_TRUE (program.Connect (0, 0, 14, 0));
    EXPECT_TRUE (program.Connect (1, 0, 20, 0, 8000));
    EXPECT_FALSE (program.Connect (1, 7, 20, 0)) << "the oscillator has no output 7";
    EXPECT_FALSE (program.Connect (1, 0, 200, 0)) << "no instance 200";
    // Four calls, two refusals: a refused connection leaves no entry behind.
    ASSERT_EQ (program.GetConnectionCount(), 2);

    const std::vector<int16_t> list = program.MakeConnectionImage();
    ASSERT_EQ (list.size() * 2, (size_t) TrackProgramBuilder::connectionHeadBytes + 2 * sizeof (ConnectionEntry));
    ConnectionEntry entries[2];
    // Copied out byte by byte, because the list is a buffer of 16-bit words and may not be aligned
    // for an entry.
    std::memcpy (entries, reinterpret_cast<const uint8_t*> (list.data()) + TrackProgramBuilder::connectionHeadBytes, sizeof (entries));
    EXPECT_EQ (entries[0].word, program.GetConnections()[0].word);
    EXPECT_EQ (entries[1].amount, program.GetConnections()[1].amount);
}

TEST (TrackProgramTransfer, TheProgramGoesOutOnlyAfterItsTracksReadyReport)
{
    AudioKernelProxy proxy;
    TrackProgramTransfer transfer (proxy, DrumVoiceRecipes::Kick (5), 44100.0f);
    ASSERT_TRUE (transfer.Begin());
    // Begin asks for the hold and goes no further. Counting also empties the queue, so the later
    // counts start from nothing.
    EXPECT_EQ (CountMessages (proxy, KernelOpcode::trackHold), 1);

    KernelMessage other;
    other.words[0] = 8;
    // Track bits start at bit 8 and count from 0: track 4 is bit 3 + 8, while the transfer waits
    // for track 5 at bit 4 + 8.
    other.words[1] = KernelEvent::programReady | (1u << (3 + 8));
    EXPECT_FALSE (transfer.OnKernelMessage (other)) << "another track is ready";
    KernelMessage playable;
    playable.words[0] = 8;
    // The right track this time, but in a different event, which must not start the sending
    // either.
    playable.words[1] = KernelEvent::playableTracks | (1u << (4 + 8));
    EXPECT_FALSE (transfer.OnKernelMessage (playable));
    EXPECT_EQ (CountMessages (proxy, KernelOpcode::loadRecordChunk), 0);

    KernelMessage ready;
    ready.words[0] = 8;
    ready.words[1] = KernelEvent::programReady | ((1u << 4) << 8);
    EXPECT_TRUE (transfer.OnKernelMessage (ready));
    EXPECT_TRUE (transfer.IsSent());
    // A repeated report must not send the program again; the record count below would double.
    EXPECT_FALSE (transfer.OnKernelMessage (ready)) << "once";

    int records = 0, releases = 0;
    KernelMessage message;
    while (proxy.PopGuiCommand (message))
    {
        const int opcode = message.GetOpcode() & KernelOpcode::numberMask;
        records += opcode == KernelOpcode::loadRecordChunk ? 1 : 0;
        if (opcode == KernelOpcode::trackRelease)
        {
            ++releases;
            // Here the track counts from 1, unlike the bit positions above. The mask removes the
            // top bit that may be set beside it.
            EXPECT_EQ (message.GetB1() & 0x7f, 5);
        }
        else
        {
            // Fails for a message of another kind that follows the release, since the track must
            // not be let go before its records are there.
            EXPECT_EQ (releases, 0) << "the release comes last";
        }
    }
    EXPECT_EQ (records, 8) << "header, keyboard, oscillator, two envelopes, two amplifiers, connections";
    EXPECT_EQ (releases, 1);
}

TEST (TrackProgramBuilder, SampleInstrumentRecordsArePresentAndCarryTheirPayload)
{
    TrackProgramBuilder program (3);
    // The payload is a size in bytes. Instance 56 + 255 must still work, although 56 + 256 is
    // refused in the engine image test.
    struct Case { int instance, kind, payload; };
    for (const Case& c : { Case { 56, 100, 48 }, Case { 56 + 255, 100, 48 }, Case { 1080, 101, 116 }, Case { 1144, 102, 168 },
                           Case { 1152, 103, 16 } })
    {
        std::vector<int16_t>* record = program.Record (c.instance);
        ASSERT_NE (record, nullptr) << c.instance;
        EXPECT_TRUE (ModuleRecordHeader::IsLong (record->data())) << c.instance;
        EXPECT_NE ((uint16_t) (*record)[1] & ModuleRecordHeader::presentBit, 0) << "made present: " << c.instance;
        EXPECT_EQ (ModuleRecordHeader::GetKind (record->data()), c.kind);

        const uint8_t bytes[4] = { 1, 2, 3, 4 };
        // Writes the last four bytes. With a payload of 48 the offset 44 ends exactly at 48, while
        // 45 in the next call would end at 49 and must be refused.
        ASSERT_TRUE (program.SetPayload (c.instance, c.payload - 4, bytes, 4)) << c.instance;
        EXPECT_FALSE (program.SetPayload (c.instance, c.payload - 3, bytes, 4)) << "past the payload: " << c.instance;
        const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (*record, 44100.0f);
        // Makes sure the image reaches the end of the payload before the comparison reads there:
        // for 48 bytes, image bytes 68 to 71.
        ASSERT_GE (image.size() * 2, (size_t) (24 + c.payload)) << c.instance;
        EXPECT_EQ (std::memcmp (reinterpret_cast<const uint8_t*> (image.data()) + 24 + c.payload - 4, bytes, 4), 0)
            << "the payload lands in the value block unchanged: " << c.instance;
    }
    EXPECT_FALSE (program.SetPayload (20, 0, "x", 1)) << "a short-header record has no payload";
}

/*
 * Feeds byte sequences to a command parser and checks three things: the result code of each byte,
 * the words that reach the event stream, and the notes that reach a recording sink. The fixture
 * joins one parser to one stream and one sink, so a test feeds bytes and then drains the stream or
 * reads the sink. The parser keeps its state between feeds, so a command may be cut anywhere.
 * Draining empties the stream, so a later drain in the same test shows only what came after.
 */
#include "VXD/kernel/KernelCommandParser.h"
#include "VXD/kernel/KernelEventStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
struct Note { int status, channel, note, velocity; };

class RecordingSink : public KernelCommandParser::Sink
{
public:
    // Counts the offer before answering, so intercepted notes are counted as well. Returning true
    // ends the note's way here, and NoteToTracks is not called for it.
    bool InterceptNote (int, int, int, int) override { ++offered; return intercept; }
    bool NoteToTracks (int status, int channel, int note, int velocity) override
    {
        // Recorded before the answer is given, so a note refused through accept still appears in
        // notes.
        notes.push_back ({ status, channel, note, velocity });
        return accept;
    }
    void SetVoiceCost (int channel, uint32_t first, uint32_t second) override
    {
        costChannel = channel;
        costs = { first, second };
    }

    bool intercept = false;
    bool accept = true;
    int offered = 0;
    std::vector<Note> notes;
    int costChannel = -1;
    std::vector<uint32_t> costs;
};

class KernelCommandParserTest : public ::testing::Test
{
protected:
    KernelEventStream stream;
    RecordingSink sink;
    // Members are built in declaration order, so stream and sink must stay above the parser that
    // is built from them.
    KernelCommandParser parser { stream, sink };

    std::vector<int> Feed (std::initializer_list<int> bytes)
    {
        std::vector<int> results;
        for (int byte : bytes)
            results.push_back (parser.ParseByte ((uint8_t) byte));
        return results;
    }

    // Takes committed words until Take reports that none is left; words still uncommitted do not
    // show up here.
    std::vector<uint32_t> Drain()
    {
        std::vector<uint32_t> words;
        uint32_t word = 0;
        while (stream.Take (word) == 0)
            words.push_back (word);
        return words;
    }
};
} // namespace

TEST_F (KernelCommandParserTest, TwoShortCommandsInOneBodyGiveTwoWords)
{
    // The first three bytes of each command return 0 and the fourth returns 1. Bytes pack into a
    // word with the lowest first: 21 is 0x15 and 3 is 0x03, which gives 0x00000315.
    EXPECT_EQ (Feed ({ 21, 3, 0, 0, 20, 4, 0, 0 }), (std::vector<int> { 0, 0, 0, 1, 0, 0, 0, 1 }));
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x00000315u, 0x00000414u }));
}

TEST_F (KernelCommandParserTest, ALongCommandSplitOverTwoBodiesIsAssembled)
{
    // Parameter 3117 = 0.5f: header 0x8C | id << 8, then the float.
    const auto first = Feed ({ 0x8C, 0x2D, 0x0C, 0x00, 0x00 });
    EXPECT_TRUE (Drain().empty()) << "nothing is readable before the command is whole";
    EXPECT_FALSE (parser.IsIdle());
    const auto second = Feed ({ 0x00, 0x00, 0x3F });
    EXPECT_EQ (second.back(), KernelCommandParser::resultComplete);
    // The id bytes 0x2D and 0x0C read as 0x0C2D = 3117. The float's first byte came with the first
    // feed and its last three with the second, and together they form 0x3F000000.
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x000C2D8Cu, 0x3F000000u }));
    EXPECT_TRUE (parser.IsIdle());
}

TEST_F (KernelCommandParserTest, TheInstanceCommandTravelsWithItsWordInBothForms)
{
    Feed ({ 34, 1, 0, 3, 5, 0, 0, 0 });          // short form, then the number as a word of its own
    // Five bytes still take two words: the lone byte 200 is filled up with zeros to the word 200.
    Feed ({ 0xA2, 1, 0, 3, 200 });               // long form: the header and one number byte
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x03000122u, 5u, 0x030001A2u, 200u }));
}

TEST_F (KernelCommandParserTest, NotesGoToTheNotePathAndNeverIntoTheStream)
{
    // The second byte splits into status and channel: 0x93 gives status 9 and channel 3, and 0x83
    // below gives status 8 on the same channel.
    EXPECT_EQ (Feed ({ 18, 0x93, 60, 100 }).back(), KernelCommandParser::resultComplete);
    EXPECT_EQ (Feed ({ 91, 0x83, 60, 0 }).back(), KernelCommandParser::resultComplete);
    sink.accept = false;
    EXPECT_EQ (Feed ({ 92, 0x90, 61, 1 }).back(), KernelCommandParser::resultPending) << "refused by the note path";
    sink.intercept = true;
    EXPECT_EQ (Feed ({ 18, 0x90, 62, 1 }).back(), KernelCommandParser::resultPending) << "taken by the interception";
    sink.intercept = false;
    Feed ({ 18, 0xB0, 1, 64 });                  // a controller goes to the stream

    // Notes 60 on, 60 off and the refused 61 are recorded; the intercepted 62 never got this far.
    ASSERT_EQ (sink.notes.size(), 3u);
    EXPECT_EQ (sink.notes[0].status, 9);
    EXPECT_EQ (sink.notes[0].channel, 3);
    EXPECT_EQ (sink.notes[0].note, 60);
    EXPECT_EQ (sink.notes[0].velocity, 100);
    EXPECT_EQ (sink.notes[1].status, 8);
    // Four notes and the controller: the interception is asked about the controller too, although
    // that one ends up in the stream.
    EXPECT_EQ (sink.offered, 5);
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x4001B012u }));
}

TEST_F (KernelCommandParserTest, ANoteWithCostsSetsTheChannelsCostsWhenTaken)
{
    // The second byte holds only the channel here, yet the sink sees status 9. The costs follow as
    // two 16-bit values, low byte first: 2 and 3, each handed on multiplied by 256.
    Feed ({ 0xD1, 0x05, 64, 90, 0x02, 0x00, 0x03, 0x00 });
    ASSERT_EQ (sink.notes.size(), 1u);
    EXPECT_EQ (sink.notes[0].status, 9);
    EXPECT_EQ (sink.notes[0].channel, 5);
    EXPECT_EQ (sink.costChannel, 5);
    EXPECT_EQ (sink.costs, (std::vector<uint32_t> { 2u * 256u, 3u * 256u }));
    EXPECT_TRUE (Drain().empty());
}

TEST_F (KernelCommandParserTest, AnUnknownLongCommandHasNoLength)
{
    // The verdict falls on the fourth byte. The command is then dropped, and the parser is ready
    // for a new first byte.
    EXPECT_EQ (Feed ({ 0x90, 1, 2, 3 }).back(), KernelCommandParser::resultNoLength);
    EXPECT_TRUE (parser.IsIdle());
    EXPECT_TRUE (Drain().empty());
}

TEST_F (KernelCommandParserTest, RecordChunksCarryTheirLengthInByteFive)
{
    // Three 16-bit words of data: total 2 x (3 + 4) = 14 bytes.
    const std::initializer_list<int> tail = { 0x07, 0x07, 0x01, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66 };
    std::vector<int> longForm { 0xC7, 1, 1, 4 };
    longForm.insert (longForm.end(), tail);
    for (int byte : longForm)
        parser.ParseByte ((uint8_t) byte);
    // Fourteen bytes fill three words and half of a fourth, whose upper half is zero.
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x040101C7u, 0x00010707u, 0x44332211u, 0x00006655u }));

    std::vector<int> shortForm { 0x47, 1, 1, 4 };
    shortForm.insert (shortForm.end(), tail);
    for (int byte : shortForm)
        parser.ParseByte ((uint8_t) byte);
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x04010147u, 0x00010707u, 0x44332211u, 0x00006655u }));
}

TEST_F (KernelCommandParserTest, LengthsShorterThanTheirHeaderEndTheCommand)
{
    Feed ({ 0xDE, 1, 2, 0 });                    // typed value claiming 2 bytes in all
    // Byte 5, counted from 0, holds 1, which gives 2 x 1 = 2 bytes, fewer than the six already
    // read. The command has to end there, or the bytes of the next one would be taken as its data.
    Feed ({ 0xC7, 1, 1, 4, 0x00, 0x01 });        // record chunk claiming 2 bytes in all
    Feed ({ 21, 2, 0, 0 });
    const auto words = Drain();
    // The typed value leaves no word at all, so the first word is already the record chunk's
    // header.
    ASSERT_EQ (words.size(), 3u);
    EXPECT_EQ (words[0], 0x040101C7u);
    EXPECT_EQ (words[1], 0x00000100u) << "the two bytes read so far, nothing more";
    EXPECT_EQ (words[2], 0x00000215u);
}

TEST_F (KernelCommandParserTest, AnOversizedCommandIsSkippedWholeAndParsingGoesOn)
{
    // A drum-machine command of 2000 bytes: more than 256 payload words.
    std::vector<uint8_t> bytes { 0xD3, 5, 0xD0, 0x07 };
    // The length sits in bytes 2 and 3, 0x07D0 = 2000, and includes the four header bytes, so 1996
    // filler bytes follow.
    bytes.resize (2000, 0x90);                   // payload bytes that would be fatal as commands
    bytes.insert (bytes.end(), { 21, 7, 0, 0 });
    std::vector<int> results;
    for (uint8_t byte : bytes)
        results.push_back (parser.ParseByte (byte));
    // One report for the whole command; had the parser stopped skipping early, the 0x90 filler
    // would show up as resultNoLength.
    EXPECT_EQ (std::count (results.begin(), results.end(), KernelCommandParser::resultTooLong), 1);
    EXPECT_EQ (std::count (results.begin(), results.end(), KernelCommandParser::resultNoLength), 0);
    EXPECT_EQ (results.back(), KernelCommandParser::resultComplete);
    EXPECT_EQ (Drain(), (std::vector<uint32_t> { 0x00000715u }));
}

TEST_F (KernelCommandParserTest, AFullStreamDropsTheCommandWhole)
{
    // Leaves exactly one word free, enough for a short command but not for a header with its
    // float.
    std::vector<uint32_t> filler (KernelEventStream::usableWords - 1, 24u);
    ASSERT_EQ (stream.Write (filler.data(), (int) filler.size()), 0);
    stream.Commit();

    EXPECT_EQ (Feed ({ 0x8C, 1, 0, 0, 0, 0, 0x80, 0x3F }).back(), KernelCommandParser::resultStreamFull);
    EXPECT_EQ (stream.GetFreeCount(), 1) << "neither word of the two-word command was written";
    // The dropped command used up nothing, so this one-word command still gets the last free word,
    // and the next one fails.
    EXPECT_EQ (Feed ({ 21, 1, 0, 0 }).back(), KernelCommandParser::resultComplete);
    EXPECT_EQ (Feed ({ 21, 2, 0, 0 }).back(), KernelCommandParser::resultStreamFull);
    EXPECT_EQ (stream.GetUncommittedCount(), 0);
    EXPECT_EQ (stream.GetReadableCount(), KernelEventStream::usableWords);
}

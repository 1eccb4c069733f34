#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
ConnectionEntry Entry (int signalClass, int source, int sourcePort, int subIndex, int destination, int destinationPort,
                       int amount, int value2, int mode, int flag)
{
    ConnectionEntry entry;
    MakeConnectionWord (entry, signalClass, source, sourcePort, subIndex, destination, destinationPort, amount, value2,
                        mode, flag);
    return entry;
}
} // namespace

TEST (ConnectionRecord, StoredFormLayout)
{
    // Lfo 2 (instance 23, voice level, number 1, kind 8), port 0, slow modulation,
    // into Filter 1 (instance 10, number 0, kind 4) input 1, inverted, sub-index 2, flag set.
    const ConnectionEntry entry = Entry (3, 23, 0, 2, 10, 1, 4064, -7, 2, 1);
    int16_t words[8] {};
    ConnectionRecord::Encode (entry, words);
    const int16_t expected[8] { 0x0001, 0x0108, 0x0300, 0x0002, 0x0004, 0x0201, 4064, -7 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (words[i], expected[i]) << "word " << i;

    // The Effect 2 of a track: program level, number 1, kind 49.
    ConnectionRecord::Encode (Entry (1, 1, 0, 0, 50, 9, 16256, 0, 0, 0), words);
    EXPECT_EQ (words[3], 0x0100);
    EXPECT_EQ (words[4], 0x0131);
    EXPECT_EQ (words[5], 0x0009);

    ConnectionEntry decoded;
    ConnectionRecord::Encode (entry, words);
    ASSERT_EQ (ConnectionRecord::Decode (words, decoded), ConnectionRecord::DecodeResult::ok);
    EXPECT_EQ (decoded, entry);
}

TEST (ConnectionRecord, EveryConnectableEndRoundTrips)
{
    // Sources with outputs and destinations with inputs across both levels.
    const ConnectionEntry entries[] {
        Entry (4, 0, 9, 0, 1, 3, 16256, 0, 0, 0),    // Keyboard's last output
        Entry (5, 9, 1, 0, 14, 5, 100, 1, 1, 0),     // Oscillator 9 sync into Envelope 6's last input
        Entry (1, 45, 1, 15, 53, 0, -16256, 32767, 2, 1),
        Entry (3, 48, 3, 0, 44, 4, 8128, -32768, 0, 0), // ProgInputs (program level)
        Entry (1, 50, 1, 0, 49, 9, 1, 2, 1, 0),      // Effect 2 into Effect 1
        Entry (1, 52, 7, 0, 20, 3, 0, 0, 0, 0),      // FakeSource's last output
    };
    for (const ConnectionEntry& entry : entries)
    {
        int16_t words[8] {};
        ConnectionRecord::Encode (entry, words);
        ConnectionEntry decoded;
        ASSERT_EQ (ConnectionRecord::Decode (words, decoded), ConnectionRecord::DecodeResult::ok) << std::hex << entry.word;
        EXPECT_EQ (decoded, entry) << std::hex << entry.word;
    }
}

TEST (ConnectionRecord, RecordsNamingNoSuchEndAreRefused)
{
    using R = ConnectionRecord::DecodeResult;
    // A valid record (Oscillator 1 port 0 into Vca 1 port 0), then one field changed per case.
    const int16_t valid[8] { 0x0000, 0x0003, 0x0100, 0x0000, 0x0007, 0x0000, 16256, 0 };
    struct Case { int word; int16_t value; R result; };
    const Case cases[] {
        { 0, 0x0100, R::unknownSource },               // level 1 has no Oscillator
        { 1, 0x0903, R::unknownSource },               // Oscillator 10 does not exist
        { 1, 0x002f, R::unknownSource },               // ProgInputs on the voice level
        { 4, 0x0207, R::unknownDestination },          // Vca 3 does not exist
        { 3, 0x0300, R::unknownDestination },          // level 3
        { 2, 0x0102, R::noSuchSourcePort },            // an Oscillator has outputs 0 and 1
        { 2, 0x01ff, R::noSuchSourcePort },
        { 5, 0x0004, R::noSuchDestinationPort },       // a Vca has inputs 0 to 3
        { 4, 0x0002, R::noSuchDestinationPort },       // a Keyboard has no inputs
    };
    for (const Case& c : cases)
    {
        int16_t words[8];
        std::copy (std::begin (valid), std::end (valid), words);
        words[c.word] = c.value;
        ConnectionEntry out;
        out.word = 0x12345678u;
        EXPECT_EQ (ConnectionRecord::Decode (words, out), c.result) << "word " << c.word << " = " << std::hex << c.value;
        EXPECT_EQ (out.word, 0x12345678u) << "a refused record leaves the entry alone";
    }

    // Ends past instance 127 exist in the list but no connection word can carry them.
    int16_t words[8];
    std::copy (std::begin (valid), std::end (valid), words);
    words[0] = 0x0100;                 // Sample 201 (instance 256) as the source
    words[1] = (int16_t) 0xc864;
    ConnectionEntry out;
    EXPECT_EQ (ConnectionRecord::Decode (words, out), R::sourceNotConnectable);
    std::copy (std::begin (valid), std::end (valid), words);
    words[3] = 0x0200;                 // global Effect 1 as the destination
    words[4] = 0x0031;
    EXPECT_EQ (ConnectionRecord::Decode (words, out), R::destinationNotConnectable);
    // A Sample below 128 exists and is connectable, but has no outputs.
    std::copy (std::begin (valid), std::end (valid), words);
    words[0] = 0x0100;
    words[1] = 0x0064;
    EXPECT_EQ (ConnectionRecord::Decode (words, out), R::noSuchSourcePort);
}

TEST (ConnectionRecord, WriterStopsAtItsCapacity)
{
    std::vector<ConnectionEntry> entries (5, Entry (1, 1, 0, 0, 20, 0, 16256, 0, 0, 0));
    std::vector<int16_t> words (40, 99);
    EXPECT_EQ (WriteConnectionRecords (entries.data(), 5, words.data(), 39), 4);
    EXPECT_EQ (words[32], 99) << "the fifth record did not fit and was not begun";
    EXPECT_EQ (WriteConnectionRecords (entries.data(), 5, words.data(), 40), 5);
    EXPECT_EQ (WriteConnectionRecords (entries.data(), 5, words.data(), 7), 0);
    EXPECT_EQ (WriteConnectionRecords (nullptr, 5, words.data(), 40), 0);
    EXPECT_EQ (WriteConnectionRecords (entries.data(), -1, words.data(), 40), 0);
}

/*
 * Pins the bit layout of the packed 32-bit connection word and of the sort key taken from it. One
 * test builds words from separate fields and reads them back through the getters. The other checks
 * that a key extracted from a word equals one made directly from the same ends, and that keys
 * compare in a fixed order of significance.
 */
#include "VXD/modules/connections/ConnectionWord.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (ConnectionWord, EachFieldLandsInItsBitsMaskedToItsWidth)
{
    struct Case { int signalClass, source, sourcePort, subIndex, destination, destinationPort, mode, flag; uint32_t word; };
    // The first eight cases fill one field each with ones and together cover all 32 bits without
    // overlap. In the last case source 133 is cut to 5 and lands at bit 4 as 0x50, while class 9
    // and flag 3 both become 1, giving 0x59.
    const Case cases[] {
        { 7, 0, 0, 0, 0, 0, 0, 0, 0x00000007u },
        { 0, 0, 0, 0, 0, 0, 0, 1, 0x00000008u },
        { 0, 127, 0, 0, 0, 0, 0, 0, 0x000007f0u },
        { 0, 0, 15, 0, 0, 0, 0, 0, 0x00007800u },
        { 0, 0, 0, 0, 0, 0, 3, 0, 0x00018000u },
        { 0, 0, 0, 0, 127, 0, 0, 0, 0x00fe0000u },
        { 0, 0, 0, 0, 0, 15, 0, 0, 0x0f000000u },
        { 0, 0, 0, 15, 0, 0, 0, 0, 0xf0000000u },
        // Values wider than their fields are cut to the field.
        { 9, 128 + 5, 16 + 2, 16 + 1, 128 + 3, 16 + 4, 4 + 2, 2 + 1, 0x14070000u | 0x00011000u | 0x59u },
    };
    for (const Case& c : cases)
    {
        ConnectionEntry entry;
        MakeConnectionWord (entry, c.signalClass, c.source, c.sourcePort, c.subIndex, c.destination,
                            c.destinationPort, 16256, -3, c.mode, c.flag);
        EXPECT_EQ (entry.word, c.word) << std::hex << c.word;
        EXPECT_EQ (entry.amount, 16256);
        EXPECT_EQ (entry.value2, -3);
    }

    const uint32_t word = ConnectionWord::Pack (3, 23, 0, 4, 10, 1, 2, 1);
    EXPECT_EQ (ConnectionWord::GetSignalClass (word), 3);
    EXPECT_EQ (ConnectionWord::GetFlag (word), 1);
    EXPECT_EQ (ConnectionWord::GetSourceInstance (word), 23);
    EXPECT_EQ (ConnectionWord::GetSourcePort (word), 0);
    EXPECT_EQ (ConnectionWord::GetMode (word), 2);
    EXPECT_EQ (ConnectionWord::GetDestinationInstance (word), 10);
    EXPECT_EQ (ConnectionWord::GetDestinationPort (word), 1);
    EXPECT_EQ (ConnectionWord::GetSubIndex (word), 4);
}

TEST (ConnectionWord, KeyOrdersByDestinationAndIgnoresClassFlagAndMode)
{
    EXPECT_EQ (ConnectionWord::GetKey (ConnectionWord::Pack (0, 23, 5, 4, 10, 1, 0, 0)),
               (10u << 20) | (1u << 16) | (4u << 12) | (23u << 4) | 5u);
    EXPECT_EQ (ConnectionWord::GetKey (ConnectionWord::Pack (7, 23, 5, 4, 10, 1, 3, 1)),
               ConnectionWord::GetKey (ConnectionWord::Pack (0, 23, 5, 4, 10, 1, 0, 0)));
    EXPECT_EQ (ConnectionWord::MakeKey (23, 5, 4, 10, 1), ConnectionWord::GetKey (ConnectionWord::Pack (1, 23, 5, 4, 10, 1, 1, 0)));

    // The destination instance dominates, then its port, the sub-index, the source and its port.
    const uint32_t ascending[] {
        // The first key is 0x10f7ff, its three lower fields at their maximum, yet it stays below
        // 0x110000, where only the destination port has risen.
        ConnectionWord::MakeKey (127, 15, 15, 1, 0), ConnectionWord::MakeKey (0, 0, 0, 1, 1),
        ConnectionWord::MakeKey (0, 0, 1, 1, 1),     ConnectionWord::MakeKey (1, 0, 1, 1, 1),
        ConnectionWord::MakeKey (1, 1, 1, 1, 1),     ConnectionWord::MakeKey (0, 0, 0, 2, 0) };
    for (size_t i = 1; i < std::size (ascending); ++i)
        EXPECT_LT (ascending[i - 1], ascending[i]) << i;
    // The largest fields give 0x7fff7ff, so a key needs bits 0 to 26.
    EXPECT_LT (ConnectionWord::MakeKey (127, 15, 15, 127, 15), 1u << 27);
}

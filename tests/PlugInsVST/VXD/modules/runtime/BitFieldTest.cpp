/*
 * Checks bit-field reads, writes and counts on 32-bit words, with fields described by a packed
 * width and shift, and byte reads from tables of such words.
 */
#include "VXD/modules/runtime/BitField.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (BitFieldTest, DescriptorsReadAndWriteTheirFieldOnly)
{
    struct Case { int width; int shift; uint32_t word; uint32_t field; int32_t signedField; };
    // Signed reads take the field's top bit as its sign: 0x00010000 shifted down by 15 is binary
    // 10, which is 2 unsigned and -2 signed. Width 32 is the edge case where the mask covers the
    // whole word.
    const Case cases[] = {
        { 8, 0, 0x12345678u, 0x78u, 0x78 },
        { 4, 28, 0xF0000000u, 0xFu, -1 },
        { 7, 17, 0x00FE0000u, 0x7Fu, -1 },
        { 32, 0, 0x80000000u, 0x80000000u, (int32_t) 0x80000000u },
        { 2, 15, 0x00010000u, 2u, -2 },
    };
    for (const auto& c : cases)
    {
        const uint16_t descriptor = MakeFieldDescriptor (c.width, c.shift);
        EXPECT_EQ (GetBitField (c.word, descriptor), c.field) << c.width << "@" << c.shift;
        EXPECT_EQ (GetSignedBitField (c.word, descriptor), c.signedField) << c.width << "@" << c.shift;
    }

    const uint16_t middle = MakeFieldDescriptor (4, 8);
    EXPECT_EQ (BitSetField (0xFFFFFFFFu, 0x3u, middle), 0xFFFFF3FFu);
    EXPECT_EQ (BitSetField (0u, 0x1Fu, middle), 0x00000F00u) << "the value is masked to the width";
    EXPECT_EQ (BitCount (0xF0F00001u), 9);
}

TEST (BitFieldTest, PackedByteTablesAreLowByteFirst)
{
    // Index 6 is byte 2 of word 1, so 0xFF.
    const uint32_t table[] = { 0x04030201u, 0x80FF7F05u };
    EXPECT_EQ (GetPackedByte (table, 0), 1u);
    EXPECT_EQ (GetPackedByte (table, 3), 4u);
    EXPECT_EQ (GetPackedByte (table, 6), 0xFFu);
    EXPECT_EQ (GetPackedSignedByte (table, 5), 127);
    EXPECT_EQ (GetPackedSignedByte (table, 6), -1);
    EXPECT_EQ (GetPackedSignedByte (table, 7), -128);
}

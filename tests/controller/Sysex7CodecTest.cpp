/*
 * Checks that 8-bit payloads survive being packed into 7-bit MIDI data bytes and back. The cases
 * pin the packed bytes and checksum of chosen payloads, run a round trip at lengths 0 to 28, and
 * offer lengths, capacities and a checksum that don't fit. A helper trims the packer's buffer to
 * the size it returned, and guard bytes of 0xEE show what was left unwritten.
 */
#include "controller/Sysex7Codec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Pack (const Bytes& payload, uint8_t& checksum)
{
    // The size goes in as the capacity, 64, and comes back as the packed length, which the resize
    // then uses.
    Bytes packed (64, 0xEE);
    int size = (int) packed.size();
    EXPECT_EQ (PackSysex7 (payload.data(), (int) payload.size(), packed.data(), size, checksum), Sysex7::ok);
    packed.resize ((size_t) size);
    return packed;
}
} // namespace

TEST (Sysex7CodecTest, PacksGroupsOfSevenIntoEightWithTheLowBitsLast)
{
    struct Case
    {
        const char* what;
        Bytes payload;
        Bytes packed;
        uint8_t checksum;
    };
    // Each payload byte is stored shifted right by one, and the eighth byte collects the dropped
    // low bits, the first byte's in bit 0. For 1 to 7 the odd values set bits 0, 2, 4 and 6, so
    // 0x55. The checksum is the payload's sum cut to 7 bits: 28 is 0x1C.
    const Case cases[] = {
        { "seven bytes", { 1, 2, 3, 4, 5, 6, 7 }, { 0x00, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x55 }, 0x1C },
        { "top bits", { 0xFF, 0x80 }, { 0x7F, 0x40, 0, 0, 0, 0, 0, 0x01 }, (uint8_t) ((0xFF + 0x80) & 0x7F) },
        { "empty", {}, {}, 0 },
    };
    for (const auto& c : cases)
    {
        // Starts at a nonzero value so that the empty payload's 0 shows the checksum was written.
        uint8_t checksum = 0xAA;
        EXPECT_EQ (Pack (c.payload, checksum), c.packed) << c.what;
        EXPECT_EQ (checksum, c.checksum) << c.what;
    }

    // Sixteen bytes: three groups, the last with two real bytes and five zero positions.
    Bytes sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back ((uint8_t) (0x41 + i));
    uint8_t checksum = 0;
    const Bytes packed = Pack (sixteen, checksum);
    ASSERT_EQ (packed.size(), 24u);
    EXPECT_EQ (packed[16], (0x41 + 14) >> 1);
    EXPECT_EQ (packed[17], (0x41 + 15) >> 1);
    for (int i = 18; i < 23; ++i)
        EXPECT_EQ (packed[(size_t) i], 0) << i;
    EXPECT_EQ (packed[23], ((0x41 + 14) & 1) | (((0x41 + 15) & 1) << 1));
}

TEST (Sysex7CodecTest, EveryLengthUpToAFramesPayloadComesBackWhole)
{
    std::mt19937 random (7);
    for (int length = 0; length <= 28; ++length)
    {
        Bytes payload ((size_t) length);
        for (auto& byte : payload)
            byte = (uint8_t) random();
        uint8_t checksum = 0;
        const Bytes packed = Pack (payload, checksum);
        ASSERT_EQ ((int) packed.size(), Sysex7::PackedSize (length)) << length;
        for (const uint8_t byte : packed)
            EXPECT_LT (byte, 0x80) << "every packed byte is MIDI data, length " << length;

        Bytes unpacked ((size_t) length + 1, 0xEE);
        EXPECT_EQ (UnpackSysex7 (packed.data(), length, (int) packed.size(), unpacked.data(), length, checksum), Sysex7::ok) << length;
        EXPECT_EQ (Bytes (unpacked.begin(), unpacked.begin() + length), payload) << length;
        EXPECT_EQ (unpacked.back(), 0xEE) << "nothing past the length is written, length " << length;
    }
}

TEST (Sysex7CodecTest, MismatchesAndShortBuffersAreRefusedBeforeWriting)
{
    const Bytes seven { 1, 2, 3, 4, 5, 6, 7 };
    uint8_t checksum = 0;
    const Bytes packed = Pack (seven, checksum);
    // Two copies give 16 readable bytes, so the rows with a packed length of 16 stay inside the
    // input.
    Bytes twice = packed;
    twice.insert (twice.end(), packed.begin(), packed.end());

    struct Case
    {
        const char* what;
        int unpackedLength, packedLength, capacity;
        uint8_t checksum;
        int result;
    };
    const Case cases[] = {
        { "good", 7, 8, 7, checksum, Sysex7::ok },
        { "packed length 16 for 7 bytes", 7, 16, 28, checksum, Sysex7::lengthMismatch },
        { "packed length 7", 7, 7, 28, checksum, Sysex7::lengthMismatch },
        { "changed checksum", 7, 8, 28, (uint8_t) (checksum ^ 1), Sysex7::checksumMismatch },
        { "more bytes than the output holds", 14, 16, 13, checksum, Sysex7::lengthMismatch },
        { "negative length", -1, 0, 28, 0, Sysex7::lengthMismatch },
    };
    for (const auto& c : cases)
    {
        Bytes output (28, 0xEE);
        EXPECT_EQ (UnpackSysex7 (twice.data(), c.unpackedLength, c.packedLength, output.data(), c.capacity, c.checksum), c.result)
            << c.what;
        // The checksum row is left out: only refused lengths are checked for an untouched output.
        if (c.result == Sysex7::lengthMismatch)
        {
            EXPECT_EQ (output, Bytes (28, 0xEE)) << c.what << ": nothing written";
        }
    }

    Bytes small (15, 0xEE);
    int capacity = 15;
    EXPECT_EQ (PackSysex7 (seven.data(), 9, small.data(), capacity, checksum), Sysex7::lengthMismatch) << "9 bytes need 16";
    EXPECT_EQ (small, Bytes (15, 0xEE));
    EXPECT_EQ (capacity, 15);
}

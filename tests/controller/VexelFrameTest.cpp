/*
 * Checks how command frames are built: header offsets, total size, 7-bit content, refusal of bad
 * input and the running sequence number. Packed frames are also read back through the message
 * class, so building and unpacking are held to the same format. The sequence counter is shared by
 * all frames built in the process, so each test resets it first.
 */
#include "controller/Sysex7Codec.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelFrame.h"
#include "controller/VexelManufacturerId.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
std::vector<uint8_t> BytesOf (const VexelFrame::Buffer& frame)
{
    return std::vector<uint8_t> (frame.bytes, frame.bytes + frame.count);
}
} // namespace

TEST (VexelFrameTest, FramesHoldTheirPartsAtTheirOffsets)
{
    struct Case
    {
        int command, length;
        bool packed;
        int size;
    };
    // A raw frame takes 10 bytes around its payload. Packing adds a checksum byte and eight bytes
    // for each started group of seven: 16 bytes make three groups, 10 + 1 + 24 = 35, and 28 make
    // four, 10 + 1 + 32 = 43.
    const Case cases[] = {
        { 11, 0, true, 11 },  // empty payload: the checksum byte 00 is still there
        { 5, 16, true, 35 },  // a screen line
        { 3, 28, true, 43 },  // the longest payload
        { 0, 0, false, 10 },  // a raw frame
        { 27, 1, true, 19 },
    };
    uint8_t payload[28];
    // Values 0x90 to 0xAB all have the high bit set, so they cannot pass the 7-bit check below
    // unless they are really packed.
    for (int i = 0; i < 28; ++i)
        payload[i] = (uint8_t) (0x90 + i);
    for (const auto& c : cases)
    {
        VexelFrame::ResetSequence();
        VexelFrame::Buffer frame;
        ASSERT_TRUE (VexelFrame::Build (c.command, payload, c.length, c.packed, frame)) << c.command;
        const auto bytes = BytesOf (frame);
        ASSERT_EQ ((int) bytes.size(), c.size) << c.command;
        EXPECT_EQ (bytes.front(), 0xF0);
        EXPECT_TRUE (IsVexelManufacturerId (&bytes[1]));
        EXPECT_EQ (bytes[4], 0x03);
        EXPECT_EQ (bytes[5], 0x01);
        EXPECT_EQ (bytes[6], 0) << "the first sequence number";
        EXPECT_EQ (bytes[7], c.length);
        EXPECT_EQ (bytes[8], c.command);
        EXPECT_EQ (bytes.back(), 0xF7);
        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            EXPECT_LT (bytes[i], 0x80) << "data byte " << i << " of command " << c.command;

        if (c.packed)
        {
            // The frame reads back with the receiving side's unpacker.
            const VXDHWMidiMessage message (frame.ToMessage());
            uint8_t unpacked[VexelFrame::maxPayload];
            // Starts at an impossible value, so an unpacker that leaves it unset is caught even
            // for the empty payload.
            int length = -1;
            EXPECT_EQ (message.UnpackFramePayload (unpacked, VexelFrame::maxPayload, length), Sysex7::ok) << c.command;
            ASSERT_EQ (length, c.length);
            EXPECT_EQ (std::vector<uint8_t> (unpacked, unpacked + length), std::vector<uint8_t> (payload, payload + c.length));
        }
    }
}

TEST (VexelFrameTest, APayloadPastTwentyEightBytesOrARawByteAbove7FIsRefused)
{
    VexelFrame::ResetSequence();
    uint8_t payload[29] {};
    VexelFrame::Buffer frame;
    EXPECT_FALSE (VexelFrame::Build (3, payload, 29, true, frame));
    EXPECT_FALSE (VexelFrame::Build (3, payload, -1, true, frame));
    EXPECT_FALSE (VexelFrame::Build (128, payload, 0, true, frame)) << "commands are 7-bit";
    const uint8_t high = 0x80;
    EXPECT_FALSE (VexelFrame::Build (7, &high, 1, false, frame)) << "a raw frame cannot carry it";
    // The number is taken only once a frame is accepted; otherwise refusals would leave gaps in
    // the sequence.
    EXPECT_EQ (VexelFrame::GetNextSequence(), 0) << "a refused frame takes no sequence number";
    EXPECT_TRUE (VexelFrame::Build (7, &high, 1, true, frame)) << "packed it can";
}

TEST (VexelFrameTest, TwoHundredFiftySixFramesCountTheSequenceTwiceThroughAndRepliesKeepTheirs)
{
    VexelFrame::ResetSequence();
    std::vector<int> sequences;
    for (int i = 0; i < 256; ++i)
    {
        VexelFrame::Buffer frame;
        // A null payload is accepted as long as the length is 0.
        ASSERT_TRUE (VexelFrame::Build (5, nullptr, 0, true, frame));
        sequences.push_back (frame.bytes[6]);
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ (sequences[(size_t) i], i % 128) << i;

    VexelFrame::Buffer reply;
    const uint8_t value = 9;
    ASSERT_TRUE (VexelFrame::BuildReply (77, 26, &value, 1, true, reply));
    EXPECT_EQ (reply.bytes[6], 77);
    // 256 frames are two full turns of 128, so the counter is back at 0, and the reply numbered 77
    // has not moved it.
    EXPECT_EQ (VexelFrame::GetNextSequence(), 0) << "a reply takes nothing from the counter";
}

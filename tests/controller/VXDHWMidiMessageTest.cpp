/*
 * Checks how MIDI messages are built and recognised: identity replies, command frames and the
 * settings messages of the small controller. The helpers work on system exclusive bodies, meaning
 * the bytes between F0 and F7, and wrap them into messages or unwrap them again. Each kind is
 * tested with valid bytes, with bytes that belong to someone else and with bytes cut short. The
 * truncation tests use buffers of the exact size, so that a memory checker can see a read or write
 * beyond the end.
 */
#include "controller/Sysex7Codec.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelFrame.h"
#include "controller/VexelIdentity.h"
#include "controller/VexelManufacturerId.h"
#include "controller/VexelMiniSysex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
using Member = VexelIdentity::Member;
using Bytes = std::vector<uint8_t>;

// Builds a 15-byte identity reply from device 5. The maker stands at indexes 4 to 6, the family at
// 7 and 8, the member code at 9 and 10 and the version at 11 to 14; the tests below change or cut
// bytes by these positions.
Bytes ReplyBody (uint8_t high, uint8_t low)
{
    return Bytes { 0x7E, 0x05, 0x06, 0x02, vexelManufacturerId[0], vexelManufacturerId[1], vexelManufacturerId[2],
                   0x03, 0x00, high, low, 1, 2, 3, 4 };
}

// JUCE adds the F0 and F7 around the body, so a body must be passed without them.
VXDHWMidiMessage SysexOf (const Bytes& body)
{
    return VXDHWMidiMessage (juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()));
}

// The inverse of SysexOf: JUCE leaves F0 and F7 out of the data it returns here.
Bytes BodyOf (const juce::MidiMessage& message)
{
    return Bytes (message.getSysExData(), message.getSysExData() + message.getSysExDataSize());
}
} // namespace

TEST (VXDHWMidiMessageTest, IdentityRepliesNameTheirModelByMemberCode)
{
    struct Case
    {
        uint8_t high, low;
        Member member;
    };
    // Both member bytes count. High byte 1 alone covers three known models and, with low byte 5,
    // an unknown one.
    const Case cases[] = {
        { 0x01, 0x02, Member::fullSize },      { 0x01, 0x04, Member::fullSizeMidiMode }, { 0x02, 0x00, Member::small },
        { 0x02, 0x01, Member::smallMidiMode }, { 0x01, 0x03, Member::updateMode },       { 0x01, 0x05, Member::none },
        { 0x03, 0x00, Member::none },
    };
    for (const auto& c : cases)
    {
        const auto message = SysexOf (ReplyBody (c.high, c.low));
        EXPECT_EQ (message.GetIdentityMember(), c.member) << (int) c.high << " " << (int) c.low;
        // Comparing each test with the expected member also proves that the others say no: a reply
        // for one model must not pass as another.
        EXPECT_EQ (message.IsIdentityReplyFullSize(), c.member == Member::fullSize);
        EXPECT_EQ (message.IsIdentityReplyFullSizeMidiMode(), c.member == Member::fullSizeMidiMode);
        EXPECT_EQ (message.IsIdentityReplySmall(), c.member == Member::small);
        EXPECT_EQ (message.IsIdentityReplyA(), c.member == Member::smallMidiMode);
        EXPECT_EQ (message.IsIdentityReplyUpdateMode(), c.member == Member::updateMode);
    }
    // The version bytes 1, 2, 3, 4 are read with the first as the lowest, which gives 0x04030201.
    EXPECT_EQ (SysexOf (ReplyBody (1, 2)).GetFirmwareVersion(), 0x04030201u) << "version byte 0 lowest";

    // Another maker, another family, a request: no reply of ours.
    auto otherMaker = ReplyBody (1, 2);
    // Flipping one bit in the second maker byte gives a different maker whatever the byte is.
    otherMaker[5] ^= 1;
    auto otherFamily = ReplyBody (1, 2);
    otherFamily[7] = 0x04;
    for (const auto& body : { otherMaker, otherFamily, BodyOf (VexelIdentity::BuildRequest()) })
        EXPECT_EQ (SysexOf (body).GetIdentityMember(), Member::none);

    const uint8_t version[4] = { 9, 8, 7, 6 };
    EXPECT_EQ (BodyOf (VexelIdentity::BuildReply (0, 0x01, 0x02, version)), (Bytes { 0x7E, 0, 0x06, 0x02, vexelManufacturerId[0],
                                                                                      vexelManufacturerId[1], vexelManufacturerId[2],
                                                                                      0x03, 0x00, 0x01, 0x02, 9, 8, 7, 6 }));
}

TEST (VXDHWMidiMessageTest, AReplyIsReadOnlyWithItsVersionBytesAndAFrameOnlyWithItsCommand)
{
    // A reply cut before its last version byte is no reply: the version could not be read.
    for (int size = 11; size < VexelIdentity::replyDataSize; ++size)
    {
        auto body = ReplyBody (1, 2);
        body.resize ((size_t) size);
        EXPECT_EQ (SysexOf (body).GetIdentityMember(), Member::none) << size;
        EXPECT_EQ (SysexOf (body).GetFirmwareVersion(), 0u) << size;
    }

    VexelFrame::Buffer frame;
    ASSERT_TRUE (VexelFrame::Build (13, nullptr, 0, false, frame));
    // The buffer holds the complete message, so the first and the last byte (F0 and F7) are left
    // out to get the body.
    Bytes body (frame.bytes + 1, frame.bytes + frame.count - 1);
    EXPECT_EQ (SysexOf (body).GetFrameCommand(), 13);
    body.pop_back(); // the command gone
    EXPECT_FALSE (SysexOf (body).IsVexelFrame());
    // -1 cannot be mistaken for a command, because data bytes in a system exclusive message are 0
    // to 127.
    EXPECT_EQ (SysexOf (body).GetFrameCommand(), -1);

    int length = -1;
    uint8_t payload[VexelFrame::maxPayload];
    EXPECT_EQ (SysexOf (Bytes (frame.bytes + 1, frame.bytes + frame.count - 1)).UnpackFramePayload (payload, VexelFrame::maxPayload, length),
               Sysex7::lengthMismatch)
        << "a raw frame has no checksum to unpack with";
}

TEST (VXDHWMidiMessageTest, APayloadLengthFromTheWireNeverOverrunsTheOutput)
{
    // A frame claiming 127 bytes, with the packed bytes that length needs.
    Bytes body { vexelManufacturerId[0], vexelManufacturerId[1], vexelManufacturerId[2], 0x03, 0x01, 0, 127, 26, 0 };
    // The packed data is as long as the claim demands, so the refusal below cannot come from
    // missing input; the claimed 127 bytes are more than the output can take.
    body.resize (body.size() + (size_t) Sysex7::PackedSize (127), 0x7F);
    const auto message = SysexOf (body);
    EXPECT_TRUE (message.IsFrameCommand (26));

    auto output = std::make_unique<uint8_t[]> (VexelFrame::maxPayload); // exactly sized: an overrun shows under ASan
    int length = -1;
    EXPECT_EQ (message.UnpackFramePayload (output.get(), VexelFrame::maxPayload, length), Sysex7::lengthMismatch);
    // On refusal the length is set to 0 and not left at -1, so a caller that ignores the result
    // copies nothing.
    EXPECT_EQ (length, 0);
}

TEST (VXDHWMidiMessageTest, SettingsMessagesOfTheSmallController)
{
    const auto request = VexelMiniSysex::BuildRequest (65, 4);
    const auto set = VexelMiniSysex::BuildSet (65, 4, 0x85);
    const Bytes id (vexelManufacturerId, vexelManufacturerId + 3);
    // Puts the three maker bytes before the given tail, so that the cases list only what differs.
    auto expect = [&] (std::initializer_list<int> tail) {
        Bytes bytes = id;
        for (const int byte : tail)
            bytes.push_back ((uint8_t) byte);
        return bytes;
    };
    // Three maker bytes, six from the tail, F0 and F7 make 11; the set message has one value byte
    // more.
    EXPECT_EQ (request.getRawDataSize(), 11);
    EXPECT_EQ (BodyOf (request), expect ({ 0, 0x43, 0x01, 0, 0x41, 0x04 }));
    EXPECT_EQ (set.getRawDataSize(), 12);
    // 65 is 0x41. The value 0x85 loses its top bit and is sent as 0x05, since a MIDI data byte has
    // only 7 bits.
    EXPECT_EQ (BodyOf (set), expect ({ 0, 0x43, 0x02, 0, 0x41, 0x04, 0x05 })) << "values keep their low 7 bits";
    EXPECT_EQ (VexelMiniSysex::BuildReset().getRawDataSize(), 9);
    EXPECT_EQ (BodyOf (VexelMiniSysex::BuildStore()), expect ({ 0, 0x43, 0x06, 0 }));

    struct Case
    {
        const char* what;
        Bytes body;
        bool settings, reply;
    };
    // The device byte does not matter, but the tag does. A set message without its value still
    // counts as a settings message, yet not as a reply, because there is no value to read.
    const Case cases[] = {
        { "request", BodyOf (request), true, false },
        { "set", BodyOf (set), true, true },
        { "set from device 9", expect ({ 9, 0x43, 0x02, 0, 0x41, 0x04, 0x05 }), true, true },
        { "another tag", expect ({ 0, 0x44, 0x02, 0, 0x41, 0x04, 0x05 }), false, false },
        { "set cut before its value", expect ({ 0, 0x43, 0x02, 0, 0x41, 0x04 }), true, false },
    };
    for (const auto& c : cases)
    {
        const auto message = SysexOf (c.body);
        EXPECT_EQ (message.IsSettingsMessage(), c.settings) << c.what;
        EXPECT_EQ (message.IsSetReply(), c.reply) << c.what;
    }
    int parameter = 0, index = 0, value = 0;
    ASSERT_TRUE (SysexOf (BodyOf (set)).GetParameterReply (parameter, index, value));
    EXPECT_EQ (parameter, 65);
    EXPECT_EQ (index, 4);
    EXPECT_EQ (value, 5);
}

TEST (VXDHWMidiMessageTest, EveryTestReadsWithinTheBytesOfATruncatedMessage)
{
    VexelFrame::Buffer frame;
    const uint8_t payload[3] = { 200, 1, 2 };
    ASSERT_TRUE (VexelFrame::Build (26, payload, 3, true, frame));
    // One source for each kind of body, among them a frame with a packed payload; every one is cut
    // at each possible length, from nothing to complete.
    const Bytes sources[] = {
        ReplyBody (1, 2),
        ReplyBody (2, 1),
        Bytes (frame.bytes + 1, frame.bytes + frame.count - 1),
        BodyOf (VexelMiniSysex::BuildSet (65, 4, 9)),
    };
    for (const auto& source : sources)
        for (int size = 0; size <= (int) source.size(); ++size)
        {
            // Exactly sized on the heap, so a read past the end shows under ASan.
            auto body = std::make_unique<uint8_t[]> ((size_t) std::max (size, 1));
            std::copy (source.begin(), source.begin() + size, body.get());
            const uint8_t* bytes = size > 0 ? body.get() : nullptr;
            // The results are dropped on purpose. What counts is that none of the calls reads
            // beyond the given size.
            VexelIdentity::MemberOf (bytes, size);
            VexelIdentity::VersionOf (bytes, size);
            VexelIdentity::IsRequest (bytes, size);
            VXDHWMidiMessage::IsFrame (bytes, size);
            VXDHWMidiMessage::FrameCommand (bytes, size);
            uint8_t out[VexelFrame::maxPayload];
            int length = 0;
            VXDHWMidiMessage::UnpackFramePayload (bytes, size, out, VexelFrame::maxPayload, length);
            VexelMiniSysex::IsSettingsMessage (bytes, size);
            VexelMiniSysex::IsSetReply (bytes, size);
            int parameter = 0, index = 0, value = 0;
            VexelMiniSysex::GetParameterReply (bytes, size, parameter, index, value);

            // And as a message, with and without its closing F7.
            Bytes raw { 0xF0 };
            raw.insert (raw.end(), source.begin(), source.begin() + size);
            for (const bool closed : { true, false })
            {
                Bytes withEnd = raw;
                if (closed)
                    withEnd.push_back (0xF7);
                const VXDHWMidiMessage message (juce::MidiMessage (withEnd.data(), (int) withEnd.size()));
                // F0 and a closing F7 do not count as body. The size may be smaller than the bytes
                // put in, but never larger.
                EXPECT_LE (message.GetBodySize(), size);
                message.GetIdentityMember();
                message.GetFirmwareVersion();
                message.IsCalibrationNotice();
                message.UnpackFramePayload (out, VexelFrame::maxPayload, length);
                message.IsSetReply();
                message.GetParameterReply (parameter, index, value);
                message.ToString();
            }
        }
}

TEST (VXDHWMidiMessageTest, DiagnosticLinesNameWhatTheMessageIs)
{
    // The two data bytes hold 7 bits each with the low one first: 0x00 + 0x40 * 128 = 8192, the
    // middle position of the wheel.
    const uint8_t pitch[] = { 0xE2, 0x00, 0x40 };
    struct Case
    {
        juce::MidiMessage message;
        const char* line;
    };
    // Each line ends in a line break, even when there is nothing to tell, as for the clock. Of the
    // two identity replies, only the one with member code 2, 1 gets a label; the other is listed
    // as a plain system exclusive message.
    const Case cases[] = {
        { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), "Note On  60 velocity 100 channel 3\n" },
        { juce::MidiMessage::noteOff (1, 61, (juce::uint8) 5), "Note Off 61 velocity 5 channel 1\n" },
        { juce::MidiMessage::controllerEvent (16, 7, 99), "CC 7 value 99 channel 16\n" },
        { juce::MidiMessage::aftertouchChange (2, 40, 77), "Aftertouch 77 channel 2\n" },
        { juce::MidiMessage (pitch, 3), "Pitch Wheel value 8192\n" },
        { SysexOf (ReplyBody (2, 1)), "VexelMini SYSEX : Identification sysex\n" },
        { SysexOf (ReplyBody (2, 0)), "SYSEX \n" },
        { juce::MidiMessage::midiClock(), "- \n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VXDHWMidiMessage (c.message).ToString(), juce::String (c.line)) << c.line;
}

/*
 * Sorts and reads controller messages without changing them. The member tests take the
 * system-exclusive body from GetBody and GetBodySize and pass it to the identity, settings or
 * frame readers. The frame readers are static and work on bare bytes, with IsFrame as the gate
 * that the command and payload readers go through first.
 */
#include "VXDHWMidiMessage.h"

#include "Sysex7Codec.h"
#include "VexelFrame.h"
#include "VexelManufacturerId.h"
#include "VexelMiniSysex.h"

#include <algorithm>
#include <cstdio>

namespace NORVELL_VEXEL
{
juce::String VXDHWMidiMessage::ToString() const
{
    char line[96];
    // JUCE treats a note-on with velocity 0 as a note-off, so it prints as Note Off here. Channel
    // pressure is not what isAftertouch tests, so it ends up as "-".
    if (isNoteOn())
        std::snprintf (line, sizeof (line), "Note On  %d velocity %d channel %d\n", getNoteNumber(), (int) getVelocity(), getChannel());
    else if (isNoteOff())
        std::snprintf (line, sizeof (line), "Note Off %d velocity %d channel %d\n", getNoteNumber(), (int) getVelocity(), getChannel());
    else if (isController())
        std::snprintf (line, sizeof (line), "CC %d value %d channel %d\n", getControllerNumber(), getControllerValue(), getChannel());
    else if (isAftertouch())
        std::snprintf (line, sizeof (line), "Aftertouch %d channel %d\n", getAfterTouchValue(), getChannel());
    else if (isPitchWheel())
        std::snprintf (line, sizeof (line), "Pitch Wheel value %d\n", getPitchWheelValue());
    else if (isSysEx())
        return IsIdentityReplyA() ? "VexelMini SYSEX : Identification sysex\n" : "SYSEX \n";
    else
        return "- \n";
    return line;
}

const uint8_t* VXDHWMidiMessage::GetBody() const noexcept
{
    // An empty body, as in F0 F7, gives null rather than a pointer to the closing byte.
    return GetBodySize() > 0 ? getSysExData() : nullptr;
}

int VXDHWMidiMessage::GetBodySize() const noexcept
{
    // A system-exclusive message cut short has no closing F7 to leave out.
    if (! isSysEx())
        return 0;
    const int size = getRawDataSize();
    // F0 01 02 F7 is closed and gives 4 - 2 = 2; cut short to F0 01 02 it gives 3 - 1 = 2 as well.
    // A lone F0 gives 0.
    const bool closed = size >= 2 && getRawData()[size - 1] == 0xF7;
    return std::max (0, size - (closed ? 2 : 1));
}

VexelIdentity::Member VXDHWMidiMessage::GetIdentityMember() const noexcept
{
    return VexelIdentity::MemberOf (GetBody(), GetBodySize());
}

uint32_t VXDHWMidiMessage::GetFirmwareVersion() const noexcept
{
    return VexelIdentity::VersionOf (GetBody(), GetBodySize());
}

bool VXDHWMidiMessage::IsCalibrationNotice() const noexcept
{
    // A message that is no frame yields -1, which matches none of the listed commands, so no
    // separate frame test is needed.
    const int command = GetFrameCommand();
    for (const int notice : calibrationNoticeCommands)
        if (command == notice)
            return true;
    return false;
}

int VXDHWMidiMessage::UnpackFramePayload (uint8_t* output, int capacity, int& length) const noexcept
{
    return UnpackFramePayload (GetBody(), GetBodySize(), output, capacity, length);
}

bool VXDHWMidiMessage::IsSettingsMessage() const noexcept
{
    return VexelMiniSysex::IsSettingsMessage (GetBody(), GetBodySize());
}

bool VXDHWMidiMessage::IsSetReply() const noexcept
{
    return VexelMiniSysex::IsSetReply (GetBody(), GetBodySize());
}

bool VXDHWMidiMessage::GetParameterReply (int& parameter, int& index, int& value) const noexcept
{
    return VexelMiniSysex::GetParameterReply (GetBody(), GetBodySize(), parameter, index, value);
}

//==============================================================================
bool VXDHWMidiMessage::IsFrame (const uint8_t* body, int size) noexcept
{
    return body != nullptr && size >= VexelFrame::minimumDataSize && IsVexelManufacturerId (body)
           && body[VexelFrame::familyIndex] == VexelFrame::family;
}

int VXDHWMidiMessage::FrameCommand (const uint8_t* body, int size) noexcept
{
    return IsFrame (body, size) ? body[VexelFrame::commandIndex] : -1;
}

int VXDHWMidiMessage::UnpackFramePayload (const uint8_t* body, int size, uint8_t* output, int capacity, int& length) noexcept
{
    // Zeroed first, so the caller reads 0 after any failure; the real length is set once unpacking
    // has succeeded.
    length = 0;
    // A frame can pass IsFrame and still be too short to hold a packed payload. The second test
    // keeps the length and checksum reads, and the subtraction below, within the body.
    if (! IsFrame (body, size) || size < VexelFrame::minimumPackedDataSize)
        return Sysex7::lengthMismatch;
    // The frame states its own payload length. The unpacker gets it along with the number of
    // packed bytes actually present, 'size' less the payload's start.
    const int expected = body[VexelFrame::lengthIndex];
    const int result = UnpackSysex7 (body + VexelFrame::packedPayloadIndex, expected, size - VexelFrame::packedPayloadIndex,
                                     output, capacity, body[VexelFrame::checksumIndex]);
    if (result == Sysex7::ok)
        length = expected;
    return result;
}

} // namespace NORVELL_VEXEL

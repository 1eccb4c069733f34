#pragma once

#include "VexelIdentity.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A MIDI message to or from a controller, with the tests the link makes on
    its bytes. The tests read the system-exclusive body (the bytes after F0,
    without F7) and check its length before every index they read. */
class VXDHWMidiMessage : public juce::MidiMessage
{
public:
    static constexpr int calibrationNoticeCommands[] = { 18, 19, 20, 23 };

    VXDHWMidiMessage() = default;
    explicit VXDHWMidiMessage (const juce::MidiMessage& message) : juce::MidiMessage (message) {}
    virtual ~VXDHWMidiMessage() = default;

    VXDHWMidiMessage (const VXDHWMidiMessage&) = default;
    VXDHWMidiMessage& operator= (const VXDHWMidiMessage&) = default;

    /** One diagnostic line, ending in a newline. */
    virtual juce::String ToString() const;

    /** The system-exclusive body and its length; null and 0 for other messages. */
    const uint8_t* GetBody() const noexcept;
    int GetBodySize() const noexcept;

    // Identity replies of the controllers (maker's id, family 03 00, whole reply).
    VexelIdentity::Member GetIdentityMember() const noexcept;
    bool IsIdentityReplyFullSize() const noexcept { return GetIdentityMember() == VexelIdentity::Member::fullSize; }
    bool IsIdentityReplyFullSizeMidiMode() const noexcept { return GetIdentityMember() == VexelIdentity::Member::fullSizeMidiMode; }
    bool IsIdentityReplySmall() const noexcept { return GetIdentityMember() == VexelIdentity::Member::small; }
    /** The small controller in its MIDI controller mode, the one its configuration program connects to. */
    bool IsIdentityReplyA() const noexcept { return GetIdentityMember() == VexelIdentity::Member::smallMidiMode; }
    bool IsIdentityReplyUpdateMode() const noexcept { return GetIdentityMember() == VexelIdentity::Member::updateMode; }
    /** The four version bytes of an identity reply, byte 0 lowest; 0 otherwise. */
    uint32_t GetFirmwareVersion() const noexcept;

    // Frames of the full-size controller.
    bool IsVexelFrame() const noexcept { return IsFrame (GetBody(), GetBodySize()); }
    /** The frame's command, -1 when this is no frame. */
    int GetFrameCommand() const noexcept { return FrameCommand (GetBody(), GetBodySize()); }
    bool IsFrameCommand (int command) const noexcept { return command >= 0 && GetFrameCommand() == command; }
    bool IsCalibrationNotice() const noexcept;
    /** Unpacks a packed frame's payload into `output` (at most `capacity`
        bytes); the result of UnpackSysex7, -1 when this is no packed frame. */
    int UnpackFramePayload (uint8_t* output, int capacity, int& length) const noexcept;

    // Short settings messages of the small controller.
    bool IsSettingsMessage() const noexcept;
    bool IsSetReply() const noexcept;
    bool GetParameterReply (int& parameter, int& index, int& value) const noexcept;

    // The same tests on a bare body, for readers without a message.
    static bool IsFrame (const uint8_t* body, int size) noexcept;
    static int FrameCommand (const uint8_t* body, int size) noexcept;
    static int UnpackFramePayload (const uint8_t* body, int size, uint8_t* output, int capacity, int& length) noexcept;
};

} // namespace NORVELL_VEXEL

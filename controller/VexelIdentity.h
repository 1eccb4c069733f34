#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Discovery by the standard MIDI Universal Identity Request and Reply. The
    reply of a controller carries the maker's id, the family 03 00, a member
    code that names the model and its mode, and four firmware version bytes. */
class VexelIdentity
{
public:
    enum class Member
    {
        none,
        fullSize,         // 01 02
        fullSizeMidiMode, // 01 04
        small,            // 02 00
        smallMidiMode,    // 02 01
        updateMode        // 01 03: the full-size controller running its firmware loader
    };

    static constexpr uint8_t universalNonRealtime = 0x7E;
    static constexpr uint8_t allDevices = 0x7F;
    static constexpr uint8_t generalInformation = 0x06;
    static constexpr uint8_t identityRequest = 0x01;
    static constexpr uint8_t identityReply = 0x02;
    static constexpr uint8_t family[2] = { 0x03, 0x00 };
    static constexpr int requestSize = 6;

    // Indexes in the reply's system-exclusive data (after F0, without F7).
    static constexpr int familyIndex = 7;
    static constexpr int memberIndex = 9;
    static constexpr int versionIndex = 11;
    static constexpr int versionBytes = 4;
    /** A reply is read only whole, version bytes included. */
    static constexpr int replyDataSize = versionIndex + versionBytes;

    /** F0 7E 7F 06 01 F7. */
    static juce::MidiMessage BuildRequest();
    /** A reply as a controller sends it (for the simulated controllers). */
    static juce::MidiMessage BuildReply (uint8_t device, uint8_t memberHigh, uint8_t memberLow, const uint8_t (&version)[versionBytes]);
    static void MemberCode (Member member, uint8_t& high, uint8_t& low) noexcept;

    /** The member of a controller's identity reply, none for anything else. */
    static Member MemberOf (const uint8_t* data, int size) noexcept;
    /** The version of a reply, byte 0 in the lowest 8 bits; 0 for anything but a reply. */
    static uint32_t VersionOf (const uint8_t* data, int size) noexcept;
    static bool IsRequest (const uint8_t* data, int size) noexcept;

private:
    static bool IsReply (const uint8_t* data, int size) noexcept;
};

} // namespace NORVELL_VEXEL

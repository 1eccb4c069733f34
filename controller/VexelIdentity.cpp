/*
 * Builds and reads the MIDI identity messages by which controllers are found. One table links
 * members to their two code bytes and serves both directions, MemberCode and MemberOf. The readers
 * take system-exclusive data without F0 and F7 and check its length before its content, so they
 * can be handed any received message.
 */
#include "VexelIdentity.h"

#include "VexelManufacturerId.h"

namespace NORVELL_VEXEL
{
namespace
{
struct MemberCodeRow
{
    VexelIdentity::Member member;
    uint8_t high, low;
};

// Each code pair must stay unique, since MemberOf returns the first row that matches.
constexpr MemberCodeRow memberCodes[] = {
    { VexelIdentity::Member::fullSize, 0x01, 0x02 },
    { VexelIdentity::Member::fullSizeMidiMode, 0x01, 0x04 },
    { VexelIdentity::Member::small, 0x02, 0x00 },
    { VexelIdentity::Member::smallMidiMode, 0x02, 0x01 },
    { VexelIdentity::Member::updateMode, 0x01, 0x03 },
};
} // namespace

juce::MidiMessage VexelIdentity::BuildRequest()
{
    const uint8_t bytes[requestSize] = { 0xF0, universalNonRealtime, allDevices, generalInformation, identityRequest, 0xF7 };
    // This constructor takes the complete message, F0 and F7 included, whereas createSysExMessage
    // in BuildReply adds them itself.
    return juce::MidiMessage (bytes, requestSize);
}

juce::MidiMessage VexelIdentity::BuildReply (uint8_t device, uint8_t memberHigh, uint8_t memberLow,
                                              const uint8_t (&version)[versionBytes])
{
    // Fills indexes 0 to 10; the version follows from 11 to 14. The masks keep the caller's bytes
    // valid as MIDI data, so 85 hex goes out as 05.
    uint8_t data[replyDataSize] = { universalNonRealtime,
                                    (uint8_t) (device & 0x7F),
                                    generalInformation,
                                    identityReply,
                                    vexelManufacturerId[0],
                                    vexelManufacturerId[1],
                                    vexelManufacturerId[2],
                                    family[0],
                                    family[1],
                                    (uint8_t) (memberHigh & 0x7F),
                                    (uint8_t) (memberLow & 0x7F) };
    for (int i = 0; i < versionBytes; ++i)
        data[versionIndex + i] = (uint8_t) (version[i] & 0x7F);
    return juce::MidiMessage::createSysExMessage (data, replyDataSize);
}

void VexelIdentity::MemberCode (Member member, uint8_t& high, uint8_t& low) noexcept
{
    // Stays 7F 7F for a member without a row, such as none; no row has that pair, so it reads back
    // as none.
    high = low = 0x7F;
    for (const auto& row : memberCodes)
        if (row.member == member)
        {
            high = row.high;
            low = row.low;
        }
}

bool VexelIdentity::IsReply (const uint8_t* data, int size) noexcept
{
    // The null and size tests come first and guard the indexing after them. The device number at
    // index 1 is not compared, so a reply from any device counts.
    return data != nullptr && size >= replyDataSize && data[0] == universalNonRealtime && data[2] == generalInformation
           && data[3] == identityReply && IsVexelManufacturerId (data + 4) && data[familyIndex] == family[0]
           && data[familyIndex + 1] == family[1];
}

VexelIdentity::Member VexelIdentity::MemberOf (const uint8_t* data, int size) noexcept
{
    if (! IsReply (data, size))
        return Member::none;
    for (const auto& row : memberCodes)
        if (data[memberIndex] == row.high && data[memberIndex + 1] == row.low)
            return row.member;
    // A genuine reply with an unlisted member code also ends here, though VersionOf still reads
    // its version.
    return Member::none;
}

uint32_t VexelIdentity::VersionOf (const uint8_t* data, int size) noexcept
{
    if (! IsReply (data, size))
        return 0;
    uint32_t version = 0;
    // Bytes 1, 2, 3, 4 give 0x04030201. Four zero bytes give 0, the same result as for data that
    // is no reply.
    for (int i = 0; i < versionBytes; ++i)
        version |= (uint32_t) data[versionIndex + i] << (8 * i);
    return version;
}

bool VexelIdentity::IsRequest (const uint8_t* data, int size) noexcept
{
    return data != nullptr && size >= 4 && data[0] == universalNonRealtime && data[2] == generalInformation
           && data[3] == identityRequest;
}

} // namespace NORVELL_VEXEL

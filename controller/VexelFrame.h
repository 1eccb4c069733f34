#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The framed system-exclusive message of the full-size controller, in both
    directions: F0, the maker's id, 03, 01, sequence number, payload length
    before packing, command, then for a packed frame the checksum and the
    7-bit packed payload (for a raw one the payload as it is), then F7.

    The sequence number comes from one counter of the process: each frame
    built takes its value, and it then advances modulo 128. */
class VexelFrame
{
public:
    static constexpr uint8_t family = 0x03;
    static constexpr uint8_t product = 0x01;
    static constexpr int maxPayload = 28;
    static constexpr int bufferSize = 48;
    static constexpr int sequenceModulo = 128;
    /** A packed frame's bytes besides its packed payload: F0, id, 03, 01, sequence, length, command, checksum, F7. */
    static constexpr int packedOverhead = 11;
    static constexpr int rawOverhead = 10;

    // Indexes in the received system-exclusive data (the bytes after F0, without F7).
    static constexpr int familyIndex = 3;
    static constexpr int productIndex = 4;
    static constexpr int sequenceIndex = 5;
    static constexpr int lengthIndex = 6;
    static constexpr int commandIndex = 7;
    static constexpr int checksumIndex = 8;
    static constexpr int packedPayloadIndex = 9;
    /** The data of a frame reaches at least to its command. */
    static constexpr int minimumDataSize = commandIndex + 1;
    /** ... and to its checksum when it is packed. */
    static constexpr int minimumPackedDataSize = checksumIndex + 1;

    /** A built frame: `count` bytes of `bytes`, F0 to F7. */
    struct Buffer
    {
        int count = 0;
        uint8_t bytes[bufferSize] {};

        juce::MidiMessage ToMessage() const;
    };

    /** Builds a frame of `command` (0 to 127) around `length` payload bytes,
        packed or raw. Refuses (false, no sequence number taken) a payload
        longer than 28 bytes, and a raw payload byte above 7F that the frame
        could not carry. */
    static bool Build (int command, const uint8_t* payload, int length, bool packed, Buffer& frame);
    /** The same with a given sequence number, as a reply carries the number
        of the frame it answers; takes nothing from the counter. */
    static bool BuildReply (int sequence, int command, const uint8_t* payload, int length, bool packed, Buffer& frame);

    /** The sequence number the next frame takes. */
    static int GetNextSequence() noexcept;
    /** The firmware updater starts its frames from 0. */
    static void ResetSequence() noexcept;
};

} // namespace NORVELL_VEXEL

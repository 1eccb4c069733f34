/*
 * Packs bytes into groups whose bytes all stay below 80 hex, and rebuilds them. Neither function
 * keeps state or allocates; each checks its lengths and pointers before touching a buffer. The
 * packer hands out a checksum that the unpacker takes back and compares once its output is
 * written.
 */
#include "Sysex7Codec.h"

namespace NORVELL_VEXEL
{
int PackSysex7 (const uint8_t* payload, int length, uint8_t* output, int& outputSize, uint8_t& checksum) noexcept
{
    const int packedSize = Sysex7::PackedSize (length);
    if (length < 0 || outputSize < packedSize || (length > 0 && (payload == nullptr || output == nullptr)))
        return Sysex7::lengthMismatch;

    unsigned sum = 0;
    for (int group = 0; group * Sysex7::groupBytes < length; ++group)
    {
        uint8_t* out = output + group * Sysex7::packedGroupBytes;
        uint8_t lowBits = 0;
        for (int i = 0; i < Sysex7::groupBytes; ++i)
        {
            const int index = group * Sysex7::groupBytes + i;
            // Padding zeros fill a short last group and leave the checksum unchanged.
            const uint8_t byte = index < length ? payload[index] : 0;
            sum += byte;
            // For example, C1 at i = 2 is stored as 60, and its low bit sets 04 in lowBits.
            out[i] = (uint8_t) (byte >> 1);
            lowBits = (uint8_t) (lowBits | ((byte & 1u) << i));
        }
        out[Sysex7::groupBytes] = lowBits;
    }
    outputSize = packedSize;
    checksum = (uint8_t) (sum & 0x7Fu);
    return Sysex7::ok;
}

int UnpackSysex7 (const uint8_t* packed, int unpackedLength, int packedLength, uint8_t* output, int outputCapacity,
                  uint8_t checksum) noexcept
{
    // The packed length must match exactly: 8 payload bytes need 16.
    if (unpackedLength < 0 || unpackedLength > outputCapacity || packedLength != Sysex7::PackedSize (unpackedLength)
        || (unpackedLength > 0 && (packed == nullptr || output == nullptr)))
        return Sysex7::lengthMismatch;

    unsigned sum = 0;
    for (int index = 0; index < unpackedLength; ++index)
    {
        const uint8_t* group = packed + (index / Sysex7::groupBytes) * Sysex7::packedGroupBytes;
        const int i = index % Sysex7::groupBytes;
        const uint8_t byte = (uint8_t) (((unsigned) group[i] << 1) | ((group[Sysex7::groupBytes] >> i) & 1u));
        output[index] = byte;
        sum += byte;
    }
    // On a mismatch the output has already been overwritten.
    return (sum & 0x7Fu) == (checksum & 0x7Fu) ? Sysex7::ok : Sysex7::checksumMismatch;
}

} // namespace NORVELL_VEXEL

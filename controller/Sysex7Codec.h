#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The 7-bit packing of frame payloads. Each group of up to 7 payload bytes
    becomes 8 bytes: the top seven bits of each byte, then one byte whose bit
    i is the low bit of byte i; the positions of a short last group are 0.
    The checksum is the sum of the payload bytes AND 7F. */
namespace Sysex7
{
    inline constexpr int groupBytes = 7;
    inline constexpr int packedGroupBytes = 8;

    enum Result : int
    {
        ok = 0,
        lengthMismatch = -1,
        checksumMismatch = -3
    };

    /** 8 x ceil(length / 7); 0 for a negative length. */
    constexpr int PackedSize (int length) noexcept
    {
        return length > 0 ? packedGroupBytes * ((length + groupBytes - 1) / groupBytes) : 0;
    }
} // namespace Sysex7

/** Packs `length` payload bytes into `output`. `outputSize` gives the
    capacity and receives the packed length. Returns 0, or -1 (nothing
    written) when the length is negative or the capacity too small. */
int PackSysex7 (const uint8_t* payload, int length, uint8_t* output, int& outputSize, uint8_t& checksum) noexcept;

/** Rebuilds `unpackedLength` bytes from `packedLength` packed bytes into
    `output`, which holds `outputCapacity` bytes. Returns 0; -1 when the
    packed length is not 8 x ceil(unpackedLength / 7) or the unpacked length
    is negative or does not fit the output (nothing written); -3 when the
    rebuilt bytes do not add up to `checksum`. */
int UnpackSysex7 (const uint8_t* packed, int unpackedLength, int packedLength, uint8_t* output, int outputCapacity,
                  uint8_t checksum) noexcept;

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The Sample's (kind 100) payload: 48 bytes copied into state words 6 to 17.
    Byte offsets within the payload. */
namespace SampleWords
{
    constexpr int payloadBytes = 48;
    constexpr int sampleIdByte = 0;        ///< 4-byte integer
    constexpr int pitchByte = 4;           ///< float
    constexpr int pitchModeByte = 8;       ///< unsigned byte
    constexpr int directionByte = 9;       ///< unsigned byte, 0 forward
    constexpr int loopModeByte = 10;       ///< unsigned byte
    constexpr int loopStartByte = 16;      ///< 8-byte value
    constexpr int loopEndByte = 24;        ///< 8-byte value
    constexpr int startByte = 32;          ///< float, fraction of the sample
    constexpr int endByte = 36;            ///< float
    constexpr int gainByte = 40;           ///< float

    constexpr int wordCount = 6 + payloadBytes / 4;
} // namespace SampleWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The Compressor's (kind 63) DSP value block. */
namespace CompressorWords
{
    constexpr int threshold = 6;  ///< dB
    constexpr int attack = 7;     ///< seconds
    constexpr int release = 8;    ///< seconds
    constexpr int ratio = 9;
    constexpr int inGain = 10;    ///< linear
    constexpr int outGain = 11;   ///< linear

    constexpr int wordCount = 12;
} // namespace CompressorWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The BitCrusher's (kind 23) DSP value block. */
namespace BitCrusherWords
{
    constexpr int bitDepth = 6;    ///< bits, raw + 1 (integer)
    constexpr int downsample = 7;  ///< integer
    constexpr int dryWet = 8;
    constexpr int stereo = 9;      ///< integer
    constexpr int outGain = 11;

    constexpr int wordCount = 12;
} // namespace BitCrusherWords

} // namespace NORVELL_VEXEL

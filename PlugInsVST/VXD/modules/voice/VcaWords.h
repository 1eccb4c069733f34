#pragma once

namespace NORVELL_VEXEL
{
/** The amplifier's (kind 7, "Vca") DSP value block. */
namespace VcaWords
{
    constexpr int outputGain = 6;   ///< linear, from -48..+48 dB
    constexpr int level = 7;        ///< 0..1
    constexpr int pan = 8;          ///< -0.5..0.5
    constexpr int enable = 13;      ///< integer, non-zero after a load

    constexpr int wordCount = 14;
} // namespace VcaWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The KarplusStrong's (kind 82) DSP value block. The record format version
    sits in the header's byte 11. */
namespace KarplusStrongWords
{
    constexpr int noiseAmount = 6;
    constexpr int damping = 7;
    constexpr int frequency = 8;  ///< Hz
    constexpr int poles = 9;      ///< integer 0..2

    constexpr int wordCount = 10;
} // namespace KarplusStrongWords

} // namespace NORVELL_VEXEL

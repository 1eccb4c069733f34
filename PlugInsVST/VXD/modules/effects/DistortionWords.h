#pragma once

namespace NORVELL_VEXEL
{
/** The Distortion's (kind 32) DSP value block. */
namespace DistortionWords
{
    constexpr int feedback = 6;
    constexpr int drive = 7;
    constexpr int function = 9;          ///< the shaping mode (integer)
    constexpr int outVolume = 10;
    constexpr int feedbackFraction = 11;
    constexpr int oversample = 12;       ///< integer
    constexpr int monoStereo = 13;       ///< integer
    constexpr int dryWet = 14;
    constexpr int dcOffset = 15;
    constexpr int normFactor = 16;       ///< follows the function
    constexpr int outGain = 17;          ///< linear

    constexpr int wordCount = 18;
} // namespace DistortionWords

} // namespace NORVELL_VEXEL

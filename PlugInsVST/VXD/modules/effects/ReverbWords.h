#pragma once

namespace NORVELL_VEXEL
{
/** The Reverb's (kind 29) DSP value block. */
namespace ReverbWords
{
    constexpr int feedback1 = 6;   ///< 0.95 x the normalised column
    constexpr int feedback2 = 7;
    constexpr int damping1 = 8;    ///< Hz
    constexpr int damping2 = 9;
    constexpr int dampingLow = 10; ///< Hz
    constexpr int predelay = 11;   ///< milliseconds
    constexpr int dryWet = 12;
    constexpr int outGain = 13;    ///< linear
    constexpr int stereo = 14;     ///< integer

    constexpr int wordCount = 15;
} // namespace ReverbWords

} // namespace NORVELL_VEXEL

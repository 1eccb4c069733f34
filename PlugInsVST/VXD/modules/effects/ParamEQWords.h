#pragma once

namespace NORVELL_VEXEL
{
/** The ParamEQ's (kind 34) DSP value block: low shelf, two peaks, high shelf. */
namespace ParamEQWords
{
    constexpr int lowShelfCutoff = 6;   ///< Hz
    constexpr int lowShelfGain = 7;     ///< linear
    constexpr int peak1Cutoff = 8;
    constexpr int peak1Gain = 9;
    constexpr int peak1Bandwidth = 10;
    constexpr int peak2Cutoff = 11;
    constexpr int peak2Gain = 12;
    constexpr int peak2Bandwidth = 13;
    constexpr int highShelfCutoff = 14;
    constexpr int highShelfGain = 15;
    constexpr int lowShelfOn = 18;      ///< integer 0 or 1
    constexpr int peak1On = 19;
    constexpr int peak2On = 20;
    constexpr int highShelfOn = 21;

    constexpr int wordCount = 22;
} // namespace ParamEQWords

} // namespace NORVELL_VEXEL

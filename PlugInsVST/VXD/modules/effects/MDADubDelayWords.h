#pragma once

namespace NORVELL_VEXEL
{
/** The MDADubDelay's (kind 95) DSP value block. */
namespace MDADubDelayWords
{
    constexpr int outGain = 6;
    constexpr int delayTime = 7;        ///< 0.012 to 1 of the longest delay
    constexpr int feedback = 8;         ///< |x|
    constexpr int toneCoefficient = 9;  ///< e^(-2 pi f / fs) of the tone filter
    constexpr int lfoDepth = 10;
    constexpr int lfoRate = 11;         ///< Hz
    constexpr int dryWet = 12;
    constexpr int feedbackLimit = 13;   ///< 0.9997 for a positive feedback, else 0.8
    constexpr int toneLow = 14;         ///< the low-pass share of the tone
    constexpr int toneHigh = 15;        ///< the high-pass share of the tone

    constexpr int wordCount = 16;
} // namespace MDADubDelayWords

} // namespace NORVELL_VEXEL

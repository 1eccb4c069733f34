#pragma once

namespace NORVELL_VEXEL
{
/** The Reverb2's (kind 10) DSP value block. */
namespace Reverb2Words
{
    constexpr int gain = 6;
    constexpr int damping = 7;
    constexpr int bandwidth = 8;
    constexpr int decay = 9;               ///< 0.65 x the normalised column
    constexpr int dryWet = 10;
    constexpr int predelayFeedback = 11;   ///< (0.9 x)^2
    constexpr int predelayFeedForward = 12; ///< x^2
    constexpr int predelayTime = 13;       ///< x^2 of the longest pre-delay

    constexpr int wordCount = 14;
} // namespace Reverb2Words

} // namespace NORVELL_VEXEL

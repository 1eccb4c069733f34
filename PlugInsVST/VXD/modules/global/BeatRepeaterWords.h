#pragma once

namespace NORVELL_VEXEL
{
/** The BeatRepeater's (kind 87, instance 1174) DSP value block. */
namespace BeatRepeaterWords
{
    constexpr int dryWet = 6;         ///< normalised
    constexpr int actionNumber = 7;   ///< integer
    constexpr int effectNumber = 8;   ///< integer
    constexpr int patternNumber = 9;  ///< integer
    constexpr int bypass = 10;        ///< integer switch

    constexpr int wordCount = 11;
} // namespace BeatRepeaterWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The MultiModeFilter's (kind 51) DSP value block. */
namespace MultiModeFilterWords
{
    constexpr int cutoff = 6;        ///< Hz
    constexpr int resonance = 7;     ///< 0.9 x the normalised column
    constexpr int multiMode = 8;     ///< normalised mode position
    constexpr int bandPassMode = 9;  ///< "bp_multimode", integer switch
    constexpr int bypass = 10;       ///< integer switch

    constexpr int wordCount = 11;
} // namespace MultiModeFilterWords

} // namespace NORVELL_VEXEL

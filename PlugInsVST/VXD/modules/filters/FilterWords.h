#pragma once

namespace NORVELL_VEXEL
{
/** The Filter's (kind 4) DSP value block, in engine record words. */
namespace FilterWords
{
    constexpr int model = 6;         ///< "tuning": 0, 1, 2, 3 or 7 (integer)
    constexpr int cutoff = 7;        ///< normalised "frequency"
    constexpr int resonance = 8;     ///< normalised
    constexpr int fineFactor = 9;    ///< 0.9..1.1
    constexpr int notch = 10;        ///< 0..1
    constexpr int type = 11;         ///< integer
    constexpr int subtype = 12;      ///< integer
    constexpr int gain = 13;         ///< the model's input gain
    constexpr int pole = 14;
    constexpr int bypass = 15;       ///< integer
    constexpr int initLevel = 16;
    constexpr int quality = 17;      ///< integer
    constexpr int inputScale = 18;   ///< model-dependent
    /** Which of the eight constant sets of stage weights the process mixes with (integer 0..7). */
    constexpr int weightSet = 20;

    constexpr int wordCount = 21;
} // namespace FilterWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The MDALeslie's (kind 97) DSP value block. */
namespace MDALeslieWords
{
    constexpr int crossover = 6;        ///< filter coefficient
    constexpr int hornSpeed = 7;        ///< rotor speeds: factor x continuous speed
    constexpr int drumSpeed = 8;
    constexpr int hornInertia = 9;      ///< 10^(-1 / (fs x time))
    constexpr int drumInertia = 10;
    constexpr int output = 11;          ///< linear
    constexpr int lowWidth = 12;        ///< x^2
    constexpr int highWidth = 13;       ///< x^2
    constexpr int lowThrobGain = 14;    ///< output x low throb
    constexpr int highThrobGain = 15;   ///< output x high throb
    constexpr int highDepth = 16;       ///< samples
    constexpr int continuousSpeed = 18; ///< radians per sample
    constexpr int discreteSpeed = 19;   ///< integer 0, 1 or 2
    constexpr int lowThrob = 20;        ///< 0.9 x^2
    constexpr int highThrob = 21;

    constexpr int wordCount = 22;
} // namespace MDALeslieWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The BodShift's (kind 14) DSP value block. */
namespace BodShiftWords
{
    constexpr int range = 6;      ///< the range choice, as a float
    constexpr int frequency = 7;  ///< normalised
    constexpr int shift = 8;      ///< the shift in Hz (or the octave law for range 0)
    constexpr int mixture = 9;

    constexpr int wordCount = 10;
} // namespace BodShiftWords

} // namespace NORVELL_VEXEL

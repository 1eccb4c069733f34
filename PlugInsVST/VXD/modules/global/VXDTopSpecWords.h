#pragma once

namespace NORVELL_VEXEL
{
/** The VXDTopSpec's (kind 85, instance 1173) DSP value block; the engine globals read both. */
namespace VXDTopSpecWords
{
    constexpr int shuffleAmount = 6;  ///< normalised
    constexpr int softClip = 7;       ///< integer switch

    constexpr int wordCount = 8;
} // namespace VXDTopSpecWords

} // namespace NORVELL_VEXEL

#pragma once

#include "StereoFilterWords.h"

namespace NORVELL_VEXEL
{
/** The DualStereoFilter's (kind 5) DSP value block: two stereo filter parts. */
namespace DualStereoFilterWords
{
    constexpr int partCount = 2;
    constexpr int firstPart = 12;
    constexpr int secondPart = 24;
    constexpr int PartWord (int part) noexcept { return part == 0 ? firstPart : secondPart; }

    constexpr int wordCount = secondPart + StereoFilterPartWords::partWords;
} // namespace DualStereoFilterWords

} // namespace NORVELL_VEXEL

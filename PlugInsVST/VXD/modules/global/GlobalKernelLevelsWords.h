#pragma once

namespace NORVELL_VEXEL
{
/** The GlobalKernelLevels' (kind 55, instance 1169) DSP value block. */
namespace GlobalKernelLevelsWords
{
    constexpr int audioIn = 6;
    constexpr int master = 7;
    constexpr int headphone = 8;

    constexpr int wordCount = 9;
} // namespace GlobalKernelLevelsWords

} // namespace NORVELL_VEXEL

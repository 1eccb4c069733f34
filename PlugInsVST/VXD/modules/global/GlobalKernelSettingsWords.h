#pragma once

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
/** The GlobalKernelSettings' (kind 64, instance 1171) DSP value block. The
    kernel follows the tempo and sync words. */
namespace GlobalKernelSettingsWords
{
    constexpr int tempo = 6;              ///< BPM, float
    constexpr int transpose = 7;          ///< integer, the raw column
    constexpr int tune = 8;               ///< Hz, float
    constexpr int sampleRate = 9;         ///< Hz, float
    constexpr int sync = 10;              ///< integer
    constexpr int patternChangeMode = 11; ///< integer
    constexpr int trackCount = ParameterIds::trackCount;
    constexpr int ChokeMask (int track) noexcept { return 12 + track; }  ///< integer, tracks 0..15

    constexpr int wordCount = 28;
} // namespace GlobalKernelSettingsWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The KestrelModularChorus's (kind 94) DSP value block. */
namespace KestrelModularChorusWords
{
    constexpr int effectType = 6;
    constexpr int lfoRate = 7;
    constexpr int lfoDepth = 8;
    constexpr int stereoRate = 9;
    constexpr int stereoDepth = 10;
    constexpr int nominalDelay = 11;
    constexpr int outputLevel = 12;

    constexpr int wordCount = 13;
} // namespace KestrelModularChorusWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The PlateReverb's (kind 30) DSP value block: every value normalised. */
namespace PlateReverbWords
{
    constexpr int roomSize = 6;
    constexpr int preDelay = 7;
    constexpr int damp = 8;
    constexpr int lowCut = 9;
    constexpr int highCut = 10;
    constexpr int stereo = 11;
    constexpr int dry = 12;
    constexpr int wet = 13;

    constexpr int wordCount = 14;
} // namespace PlateReverbWords

} // namespace NORVELL_VEXEL

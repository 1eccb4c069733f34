#pragma once

namespace NORVELL_VEXEL
{
/** The MDADegrade's (kind 88) DSP value block: every value normalised but the resampler (half the column). */
namespace MDADegradeWords
{
    constexpr int clipping = 6;
    constexpr int bitReducer = 7;
    constexpr int resampler = 8;
    constexpr int tone = 9;
    constexpr int harmonicDistortion = 10;
    constexpr int gain = 11;

    constexpr int wordCount = 12;
} // namespace MDADegradeWords

} // namespace NORVELL_VEXEL

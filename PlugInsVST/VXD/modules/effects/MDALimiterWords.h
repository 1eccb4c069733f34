#pragma once

namespace NORVELL_VEXEL
{
/** The MDALimiter's (kind 92) DSP value block: every value normalised. */
namespace MDALimiterWords
{
    constexpr int threshold = 6;
    constexpr int gain = 7;
    constexpr int attack = 8;
    constexpr int release = 9;
    constexpr int knee = 10;

    constexpr int wordCount = 11;
} // namespace MDALimiterWords

} // namespace NORVELL_VEXEL

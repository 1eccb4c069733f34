#pragma once

namespace NORVELL_VEXEL
{
/** The RingMod's (kind 13) DSP value block. */
namespace RingModWords
{
    constexpr int dryWet = 7;   ///< normalised
    constexpr int rate = 8;     ///< Hz

    constexpr int wordCount = 9;
} // namespace RingModWords

} // namespace NORVELL_VEXEL

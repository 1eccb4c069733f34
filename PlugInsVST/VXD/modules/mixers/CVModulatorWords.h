#pragma once

namespace NORVELL_VEXEL
{
/** The CVModulator's (kind 73) DSP value block. */
namespace CVModulatorWords
{
    constexpr int gain = 6;      ///< normalised
    constexpr int dcOffset = 7;  ///< normalised
    constexpr int amOffset = 8;  ///< normalised

    constexpr int wordCount = 9;
} // namespace CVModulatorWords

} // namespace NORVELL_VEXEL

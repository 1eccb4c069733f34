#pragma once

namespace NORVELL_VEXEL
{
/** The MDADetune's (kind 96) DSP value block. */
namespace MDADetuneWords
{
    constexpr int detuneRatio = 6;
    constexpr int mix = 7;
    constexpr int output = 8;
    constexpr int latency = 9;

    constexpr int wordCount = 10;
} // namespace MDADetuneWords

} // namespace NORVELL_VEXEL

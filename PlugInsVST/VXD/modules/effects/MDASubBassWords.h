#pragma once

namespace NORVELL_VEXEL
{
/** The MDASubBass's (kind 91) DSP value block: every value normalised. */
namespace MDASubBassWords
{
    constexpr int type = 6;
    constexpr int tune = 7;
    constexpr int threshold = 8;
    constexpr int release = 9;

    constexpr int wordCount = 10;
} // namespace MDASubBassWords

} // namespace NORVELL_VEXEL

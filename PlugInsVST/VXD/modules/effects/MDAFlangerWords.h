#pragma once

namespace NORVELL_VEXEL
{
/** The MDAFlanger's (kind 89) DSP value block: every value normalised. */
namespace MDAFlangerWords
{
    constexpr int rate = 6;
    constexpr int depth = 7;
    constexpr int feedback = 8;
    constexpr int delay = 9;

    constexpr int wordCount = 10;
} // namespace MDAFlangerWords

} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The Mixer20's (kind 33) DSP value block: 20 inputs of four words and the metering switch. */
namespace Mixer20Words
{
    constexpr int inputCount = 20;
    constexpr int firstInputWord = 7;
    constexpr int inputWords = 4;
    constexpr int Gain (int input) noexcept { return firstInputWord + inputWords * input; }        ///< linear
    constexpr int Solo (int input) noexcept { return firstInputWord + inputWords * input + 1; }    ///< integer
    constexpr int Mute (int input) noexcept { return firstInputWord + inputWords * input + 2; }    ///< integer
    /** Integer: 0 the main pair, n bus n - 1. */
    constexpr int Output (int input) noexcept { return firstInputWord + inputWords * input + 3; }
    constexpr int computePeak = 87;  ///< integer 0 or 1

    constexpr int wordCount = 88;

    /** The stored record: input c owns its level, mute, solo and output columns 4c + 4 to 4c + 7. */
    constexpr int StoredOutputColumn (int input) noexcept { return 4 * input + 7; }
} // namespace Mixer20Words

} // namespace NORVELL_VEXEL

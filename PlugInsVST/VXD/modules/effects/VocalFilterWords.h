#pragma once

namespace NORVELL_VEXEL
{
/** The VocalFilter's (kind 98) DSP value block. */
namespace VocalFilterWords
{
    constexpr int dryWet = 6;
    constexpr int resonance = 7;
    constexpr int lfoOn = 8;            ///< integer
    constexpr int lfoRate = 9;
    constexpr int rotationCosine = 10;  ///< of one block's turn
    constexpr int rotationSine = 11;
    constexpr int currentX = 12;
    constexpr int currentY = 13;
    /** Vowel n (0 to 4): its switch (integer) and its position. */
    constexpr int VowelIs (int n) { return 14 + 3 * n; }
    constexpr int VowelX (int n) { return 15 + 3 * n; }
    constexpr int VowelY (int n) { return 16 + 3 * n; }
    constexpr int vowelCount = 5;
    /** Raised whenever the current point is set, so the process takes it. */
    constexpr int positionChanges = 29;

    constexpr int wordCount = 30;
} // namespace VocalFilterWords

} // namespace NORVELL_VEXEL

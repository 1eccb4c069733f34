#pragma once

namespace NORVELL_VEXEL
{
/** The Chorus's (kind 24) DSP value block. */
namespace ChorusWords
{
    constexpr int rate = 8;        ///< Hz
    constexpr int syncCode = 9;    ///< tempo-synced rate code (float)
    constexpr int depth = 10;      ///< 0.75 x the normalised column
    constexpr int shape = 11;      ///< integer
    constexpr int feedback = 12;
    constexpr int spread = 14;
    constexpr int dryWet = 19;
    constexpr int delay = 21;      ///< samples: half the delay table, plus 80
    constexpr int midiSync = 22;   ///< integer; nonzero follows the tempo

    constexpr int wordCount = 23;
} // namespace ChorusWords

} // namespace NORVELL_VEXEL

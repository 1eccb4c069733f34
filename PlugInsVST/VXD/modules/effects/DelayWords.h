#pragma once

namespace NORVELL_VEXEL
{
/** The Delay's (kind 28) DSP value block; channel 2's words follow channel 1's. */
namespace DelayWords
{
    constexpr int time1 = 6;          ///< samples
    constexpr int time2 = 7;
    constexpr int synced1 = 8;        ///< tempo-synced length in beats
    constexpr int synced2 = 9;
    constexpr int feedback1 = 10;
    constexpr int feedback2 = 11;
    constexpr int crossFeedback1 = 12;
    constexpr int crossFeedback2 = 13;
    constexpr int filterType = 14;    ///< integer
    constexpr int filterCutoff = 15;
    constexpr int filterResonance = 16;
    constexpr int lock = 17;          ///< integer; nonzero: channel 2 follows channel 1
    constexpr int midiSync = 18;      ///< 0 or 1 as a float
    constexpr int pingPong = 19;      ///< 0 or 1 as a float
    constexpr int dryWet = 20;

    constexpr int wordCount = 21;
} // namespace DelayWords

} // namespace NORVELL_VEXEL

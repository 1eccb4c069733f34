#pragma once

namespace NORVELL_VEXEL
{
/** The AnalogDualPhaser's (kind 40) DSP value block: phaser 1, phaser 2, then the shared values. */
namespace AnalogDualPhaserWords
{
    constexpr int feedback1 = 7;
    constexpr int lfoAmount1 = 9;
    constexpr int lfoShape1 = 10;     ///< integer
    constexpr int lfoRate1 = 11;      ///< Hz
    constexpr int lfoSync1 = 12;      ///< tempo-synced rate code (float)
    constexpr int feedback2 = 13;
    constexpr int lfoAmount2 = 15;
    constexpr int lfoShape2 = 16;     ///< integer
    constexpr int lfoRate2 = 17;
    constexpr int lfoSync2 = 18;
    constexpr int midiSync = 21;      ///< integer
    constexpr int routing = 22;       ///< integer
    constexpr int inStageOutMix = 23;
    constexpr int outputDrive = 24;
    constexpr int dryWet = 25;
    constexpr int stereo = 26;
    constexpr int oversample = 27;    ///< integer

    constexpr int wordCount = 28;
} // namespace AnalogDualPhaserWords

} // namespace NORVELL_VEXEL

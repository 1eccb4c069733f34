#pragma once

namespace NORVELL_VEXEL
{
/** The MiniMixer's (kind 9) DSP value block. */
namespace MiniMixerWords
{
    constexpr int mode = 6;            ///< "synth type", integer
    constexpr int channelCount = 5;
    constexpr int firstGain = 7;       ///< gains of channels 1 to 5, normalised
    constexpr int Gain (int channel) noexcept { return firstGain + channel; }

    constexpr int wordCount = 12;
} // namespace MiniMixerWords

} // namespace NORVELL_VEXEL

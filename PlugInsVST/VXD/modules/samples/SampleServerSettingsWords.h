#pragma once

namespace NORVELL_VEXEL
{
/** The SampleServerSettings' (kind 59) DSP value block. */
namespace SampleServerSettingsWords
{
    constexpr int reverse = 6;        ///< integer switch
    constexpr int attackStart = 7;    ///< fractions 0..1 of the sample
    constexpr int attackEnd = 8;
    constexpr int releaseStart = 9;
    constexpr int releaseEnd = 10;
    constexpr int gain = 11;          ///< normalised; 0.5 is unity

    constexpr int wordCount = 12;
} // namespace SampleServerSettingsWords

} // namespace NORVELL_VEXEL

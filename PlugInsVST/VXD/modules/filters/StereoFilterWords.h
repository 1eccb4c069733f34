#pragma once

namespace NORVELL_VEXEL
{
/** One part of a stereo ladder filter's DSP value block, as word offsets from
    the part's first word. The StereoFilter has one part, the DualStereoFilter two. */
namespace StereoFilterPartWords
{
    constexpr int frequency = 0;   ///< normalised
    constexpr int resonance = 1;   ///< normalised
    constexpr int type = 2;        ///< integer 0, 2 or 4 (from the type choice 0..2)
    constexpr int bypass = 3;      ///< integer 0 or 1
    constexpr int drive = 4;
    constexpr int partWords = 5;
} // namespace StereoFilterPartWords

/** The StereoFilter's (kind 74) DSP value block. */
namespace StereoFilterWords
{
    constexpr int firstPartWord = 6;
    constexpr int frequency = firstPartWord + StereoFilterPartWords::frequency;
    constexpr int resonance = firstPartWord + StereoFilterPartWords::resonance;
    constexpr int type = firstPartWord + StereoFilterPartWords::type;
    constexpr int bypass = firstPartWord + StereoFilterPartWords::bypass;
    constexpr int drive = firstPartWord + StereoFilterPartWords::drive;

    constexpr int wordCount = 11;
} // namespace StereoFilterWords

} // namespace NORVELL_VEXEL

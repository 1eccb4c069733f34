#pragma once

namespace NORVELL_VEXEL
{
/** The SamplePlayer's (kind 104) DSP value block. The record format version
    sits in the header's byte 11. */
namespace SamplePlayerWords
{
    constexpr int pitch = 8;   ///< integer semitones -24..24

    constexpr int wordCount = 9;
} // namespace SamplePlayerWords

} // namespace NORVELL_VEXEL

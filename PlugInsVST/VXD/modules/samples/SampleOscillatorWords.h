#pragma once

namespace NORVELL_VEXEL
{
/** The SampleOscillator's (kind 75) DSP value block. The record format version
    sits in the header's byte 11. */
namespace SampleOscillatorWords
{
    constexpr int pitchFactor = 7;       ///< integer semitones -24..24
    constexpr int playMode = 10;         ///< layer mode 0..4 (integer)
    constexpr int sampleCount1 = 11;     ///< "nb_sample_param1", integer 0..5
    constexpr int sampleCount2 = 12;     ///< "nb_sample_param2", integer 0..5
    constexpr int matrixColumn = 13;     ///< "sample_id_param1", integer 0..5
    constexpr int matrixRow = 14;        ///< "sample_id_param2", integer 0..5

    /** The four matrix values are cell indices: the handlers keep them inside the 6 x 6 matrix. */
    constexpr int matrixSize = 6;

    constexpr int wordCount = 15;
} // namespace SampleOscillatorWords

} // namespace NORVELL_VEXEL

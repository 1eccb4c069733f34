#pragma once

namespace NORVELL_VEXEL
{
/** The Oscillator's (kind 3) DSP value block, in engine record words. The
    record format version sits in the header's byte 11. */
namespace OscillatorWords
{
    constexpr int model = 6;              ///< "tuning", 0 to 7 (integer)
    constexpr int rangeSemitones = 7;     ///< float; -36 is the low-frequency range
    constexpr int pulseWidth = 8;         ///< float 0..1
    constexpr int fineRatio = 9;          ///< float
    constexpr int coarseRatio = 10;       ///< float
    constexpr int sync = 11;              ///< integer switch
    constexpr int firstWaveCode = 12;     ///< wave codes of outputs 1 to 4 (integers)
    constexpr int waveOutputs = 4;
    constexpr int WaveCode (int output) noexcept { return firstWaveCode + output; }
    constexpr int on = 16;                ///< integer switch
    constexpr int levelConstant = 17;     ///< float, by model
    // Coefficients that Init derives from the sample rate.
    constexpr int driftSmoothing = 18;    ///< c_d
    constexpr int toneFilterB = 19;       ///< c_B
    constexpr int toneFilterA = 20;       ///< c_A
    constexpr int triangleLeak = 21;      ///< c_L
    constexpr int pitchRatio = 22;        ///< the frequency factor, float
    constexpr int lowFrequency = 23;      ///< integer switch
    constexpr int pwmOn = 24;             ///< integer switch
    constexpr int pwmRate = 25;           ///< Hz
    constexpr int pwmAmount = 26;         ///< 0..1

    constexpr int wordCount = 27;

    /** Wave codes. */
    constexpr int saw = 0;
    constexpr int pulse = 1;
    constexpr int sine = 2;
    constexpr int triangle = 3;
    constexpr int whiteNoise = 4;
    constexpr int wideRect = 8;
    constexpr int narrowRect = 9;
    constexpr int triSaw = 7;
    constexpr int pinkNoise = 10;
    constexpr int outputOff = 11;

    /** The range that marks the low-frequency oscillator. */
    constexpr float lowFrequencyRange = -36.0f;
} // namespace OscillatorWords

} // namespace NORVELL_VEXEL

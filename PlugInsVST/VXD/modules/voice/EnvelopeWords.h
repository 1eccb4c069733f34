#pragma once

namespace NORVELL_VEXEL
{
/** The Envelope's (kind 6) DSP value block, in engine record words. Times are
    milliseconds, curves ("slopes") 0.1 to 10. */
namespace EnvelopeWords
{
    constexpr int mode = 6;            ///< "synth type": 0 unipolar, 2 bipolar (integer)
    constexpr int attackTime = 7;
    constexpr int decayTime = 8;
    constexpr int releaseTime = 9;
    constexpr int sustainLevel = 10;
    constexpr int attackCurve = 11;
    constexpr int preDecayLevel = 12;  ///< -1..1 in mode 2
    constexpr int preDecayTime = 13;   ///< ms; -1..1 in mode 2
    constexpr int invert = 14;         ///< integer switch
    constexpr int releaseCurve = 15;
    constexpr int delayTime = 16;
    constexpr int noSustain = 17;      ///< integer switch
    constexpr int decayCurve = 18;

    constexpr int wordCount = 19;

    constexpr int bipolarMode = 2;
} // namespace EnvelopeWords

} // namespace NORVELL_VEXEL

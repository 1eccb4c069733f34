/*
 * Fixes the numbers the module tables share: the signal kinds of output ports, the module levels
 * and the module kind codes. A kind code is the row index into the kind table, and the instance
 * runs pair it with a level, so a changed value here redirects lookups in both. `IsKnown` is the
 * range test the kind table applies before it indexes.
 */
#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Kind of signal an output port carries. Audio and Sync ports carry buffers;
    the others one modulation value per voice lane. */
enum class PortKind : uint8_t
{
    // The values are packed three bits per port in the kind table and cast back from there, so
    // they must stay within 0 to 7 and agree with the numbers in PortKindOfLetter.
    EnvModulation = 0,
    Audio = 1,
    MediumModulation = 2,
    SlowModulation = 3,
    Trig = 4,
    Sync = 5
};

/** Module levels: one copy per sounding voice, per track program, per project. */
enum ModuleLevel : int
{
    // The enum is unscoped, so a level converts without a cast to the plain int held in a
    // ModuleInstanceRun.
    voiceLevel = 0,
    programLevel = 1,
    globalLevel = 2
};

/** The 7-bit module kind codes the engine and the storage code name directly. */
namespace ModuleKinds
{
    // Sizes the kind table, whose rows are codes 0 to 104. Some codes have a row but no constant
    // below, 12 for example.
    constexpr int count = 105;

    constexpr int audioIn = 0;
    constexpr int keyTrigg = 1;
    constexpr int keyboard = 2;
    constexpr int oscillator = 3;
    constexpr int filter = 4;
    constexpr int dualStereoFilter = 5;
    constexpr int envelope = 6;
    constexpr int vca = 7;
    constexpr int lfo = 8;
    constexpr int miniMixer = 9;
    constexpr int reverb2 = 10;
    constexpr int ringModFx = 11;
    constexpr int ringMod = 13;
    constexpr int bodShift = 14;
    // Doubles as the kind of an empty effect slot, through EffectSlotRecord::emptyKind.
    constexpr int bypass = 22;
    constexpr int bitCrusher = 23;
    constexpr int chorus = 24;
    constexpr int delay = 28;
    constexpr int reverb = 29;
    constexpr int plateReverb = 30;
    constexpr int distortion = 32;
    constexpr int mixer20 = 33;
    constexpr int paramEq = 34;
    constexpr int analogDualPhaser = 40;
    constexpr int programHeader = 45;
    constexpr int progInputs = 47;
    constexpr int fxMixer = 48;
    constexpr int effect = 49;
    constexpr int connections = 50;
    constexpr int multiModeFilter = 51;
    constexpr int globalKernelLevels = 55;
    constexpr int fakeSource = 58;
    constexpr int sampleServerSettings = 59;
    constexpr int fakeDestination = 62;
    constexpr int compressor = 63;
    constexpr int globalKernelSettings = 64;
    constexpr int floatingCoords = 69;
    constexpr int cvModulator = 73;
    constexpr int stereoFilter = 74;
    constexpr int sampleOscillator = 75;
    constexpr int karplusStrong = 82;
    constexpr int springMass = 83;
    constexpr int progSpec = 84;
    constexpr int topSpec = 85;
    constexpr int beatRepeater = 87;
    constexpr int mdaDegrade = 88;
    constexpr int mdaFlanger = 89;
    constexpr int mdaRoundPanner = 90;
    constexpr int mdaSubBass = 91;
    constexpr int mdaLimiter = 92;
    constexpr int kestrelModularChorus = 94;
    constexpr int mdaDubDelay = 95;
    constexpr int mdaDetune = 96;
    constexpr int mdaLeslie = 97;
    constexpr int vocalFilter = 98;
    constexpr int paramEq10 = 99;
    constexpr int sample = 100;
    constexpr int sampleZone = 101;
    constexpr int sampleZoneGroup = 102;
    constexpr int sampleInstrument = 103;
    constexpr int samplePlayer = 104;

    constexpr bool IsKnown (int kind) noexcept { return kind >= 0 && kind < count; }
} // namespace ModuleKinds

} // namespace NORVELL_VEXEL

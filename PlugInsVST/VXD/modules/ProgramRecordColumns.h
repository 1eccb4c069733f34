#pragma once

namespace NORVELL_VEXEL::ProgramRecordColumns
{
/** The stored-record columns (16-bit words, header included) of the kinds that
    drum programs are built from, for the code that builds programs: a record's
    column c holds what the kind's SET handler reads at column c. */

/** The program header (kind 45). */
namespace HeaderColumn
{
    constexpr int playMode = 4;
    constexpr int enableVelocity = 8;
    constexpr int unison = 16;
    constexpr int polyphony = 18;
}
namespace KeyboardColumn { constexpr int pivot = 10; }
namespace OscillatorColumn
{
    constexpr int range = 7;
    constexpr int fineTune = 9;
    constexpr int coarseTune = 10;
    constexpr int wave = 12;
    constexpr int on = 16;
}
namespace EnvelopeColumn
{
    constexpr int mode = 3;
    constexpr int attack = 8;
    constexpr int decay = 9;
    constexpr int release = 10;
    constexpr int sustain = 11;
    constexpr int delay = 17;
    constexpr int noSustain = 18;
}
namespace VcaColumn { constexpr int pan = 7; constexpr int level = 8; constexpr int outputGain = 9; }
namespace StereoFilterColumn { constexpr int frequency = 7; constexpr int resonance = 8; constexpr int type = 9; }
namespace MiniMixerColumn { constexpr int firstGain = 7; }
namespace SampleOscillatorColumn { constexpr int pitch = 7; constexpr int playMode = 10; constexpr int column = 13; constexpr int row = 14; }
namespace SamplePlayerColumn { constexpr int pitch = 5; }
} // namespace NORVELL_VEXEL::ProgramRecordColumns

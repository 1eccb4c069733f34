/*
 * Builds track programs around one shared voice: a sound source feeds two amplifiers, and a single
 * envelope gated by the keyboard opens both. Each public method makes a builder for its track,
 * lets Voice set up the common part, then adds the settings of its own source. The builder is
 * returned by value, so a test can go on changing it.
 */
#include "SampleTrackPrograms.h"
#include "VXD/commands/SingleSampleMap.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include <cstdint>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
namespace
{
constexpr int full = TrackProgramBuilder::fullAmount;
constexpr int centre = 8128;

using namespace ProgramRecordColumns;

/** Whole semitones -24 to 24 as the pitch columns store them. */
int SemitoneWord (int semitones) { return (semitones + 24) * full / 48 + 1; }

// Sets the header, envelope and amplifiers and makes their connections. The source must deliver
// left on port 0 and right on port 1; its pitch and its sample choice are left to the caller.
void Voice (TrackProgramBuilder& program, int source)
{
    using S = SampleTrackPrograms;
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::playMode, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::unison, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::polyphony, 8);

    program.SetColumn (S::envelope, EnvelopeColumn::mode, 0);
    program.SetColumn (S::envelope, EnvelopeColumn::attack, 0);
    program.SetColumn (S::envelope, EnvelopeColumn::decay, full / 14);
    program.SetColumn (S::envelope, EnvelopeColumn::release, full / 14);
    program.SetColumn (S::envelope, EnvelopeColumn::sustain, full);
    program.SetColumn (S::envelope, EnvelopeColumn::noSustain, 0);
    // The keyboard's gate drives the envelope, so the amplifiers follow the pad being held and let
    // go.
    program.Connect (S::keyboard, KeyboardState::gatePort, S::envelope, EnvelopeModule::gateInput);

    // Each entry is an amplifier, its pan and the source port it takes: pan 0 with port 0 for the
    // left, full pan with port 1 for the right.
    for (const auto& [vca, pan, port] : { std::tuple { S::leftVca, 0, 0 }, std::tuple { S::rightVca, full, 1 } })
    {
        program.SetColumn (vca, VcaColumn::pan, pan);
        program.SetColumn (vca, VcaColumn::level, full);
        program.SetColumn (vca, VcaColumn::outputGain, centre);
        program.Connect (source, port, vca, VcaModule::audioInput);
        // Both amplifiers take the same envelope output, so the two sides rise and fall together.
        program.Connect (S::envelope, 0, vca, VcaModule::amplitudeInput);
    }
}
} // namespace

TrackProgramBuilder SampleTrackPrograms::StreamedSample (int track, int objectId, float rootNote, int pitchMode, float gain)
{
    TrackProgramBuilder program (track);
    Voice (program, samplePlayer);
    // Zero semitones is the middle of the range, stored as full / 2 + 1.
    program.SetColumn (samplePlayer, SamplePlayerColumn::pitch, SemitoneWord (0));

    // The map carries object, root note, pitch mode and gain, so the player's own pitch column can
    // stay neutral.
    SingleSampleMap::Write (program, { objectId, rootNote, pitchMode, gain });
    return program;
}

TrackProgramBuilder SampleTrackPrograms::MemorySample (int track, int layerMode, int column, int row, int semitones)
{
    TrackProgramBuilder program (track);
    Voice (program, sampleOscillator);
    // An octave up, 12, is stored as 36 * full / 48 + 1, three quarters of the range plus one.
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::pitch, SemitoneWord (semitones));
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::playMode, layerMode);
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::column, column);
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::row, row);
    // The oscillator starts a note on a rising gate.
    program.Connect (keyboard, KeyboardState::gatePort, sampleOscillator, 0);
    return program;
}

} // namespace vexel_test

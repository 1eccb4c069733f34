#include "SampleTrackPrograms.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"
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
    program.Connect (S::keyboard, KeyboardState::gatePort, S::envelope, EnvelopeModule::gateInput);

    for (const auto& [vca, pan, port] : { std::tuple { S::leftVca, 0, 0 }, std::tuple { S::rightVca, full, 1 } })
    {
        program.SetColumn (vca, VcaColumn::pan, pan);
        program.SetColumn (vca, VcaColumn::level, full);
        program.SetColumn (vca, VcaColumn::outputGain, centre);
        program.Connect (source, port, vca, VcaModule::audioInput);
        program.Connect (S::envelope, 0, vca, VcaModule::amplitudeInput);
    }
}

template <typename T>
void Put (TrackProgramBuilder& program, int instance, int offset, T value)
{
    program.SetPayload (instance, offset, &value, (int) sizeof (T));
}
} // namespace

TrackProgramBuilder SampleTrackPrograms::StreamedSample (int track, int objectId, float rootNote, int pitchMode, float gain)
{
    TrackProgramBuilder program (track);
    Voice (program, samplePlayer);
    program.SetColumn (samplePlayer, SamplePlayerColumn::pitch, SemitoneWord (0));

    // One group, one zone for every note and velocity, one sample.
    Put<int16_t> (program, instrument, 0, 0);
    for (int slot = 1; slot < 8; ++slot)
        Put<int16_t> (program, instrument, 2 * slot, -1);
    for (int slot = 0; slot < SampleZoneGroupWords::zoneSlotCount; ++slot)
        Put<int16_t> (program, firstGroup, SampleZoneGroupWords::firstZoneSlotByte + 2 * slot, (int16_t) (slot == 0 ? 0 : -1));
    Put<uint8_t> (program, firstZone, SampleZoneWords::lowNoteByte, 0);
    Put<uint8_t> (program, firstZone, SampleZoneWords::highNoteByte, 127);
    Put<uint8_t> (program, firstZone, SampleZoneWords::lowVelocityByte, 0);
    Put<uint8_t> (program, firstZone, SampleZoneWords::highVelocityByte, 127);
    Put<uint8_t> (program, firstZone, SampleZoneWords::selectionModeByte, 1);
    for (int slot = 0; slot < SampleZoneWords::sampleSlotCount; ++slot)
        Put<int16_t> (program, firstZone, SampleZoneWords::firstSampleSlotByte + 2 * slot, (int16_t) (slot == 0 ? 0 : -1));
    Put<int32_t> (program, firstSample, SampleWords::sampleIdByte, objectId);
    Put<float> (program, firstSample, SampleWords::pitchByte, rootNote);
    Put<uint8_t> (program, firstSample, SampleWords::pitchModeByte, (uint8_t) pitchMode);
    Put<float> (program, firstSample, SampleWords::startByte, 0.0f);
    Put<float> (program, firstSample, SampleWords::endByte, 100.0f);
    Put<float> (program, firstSample, SampleWords::gainByte, gain);
    return program;
}

TrackProgramBuilder SampleTrackPrograms::MemorySample (int track, int layerMode, int column, int row, int semitones)
{
    TrackProgramBuilder program (track);
    Voice (program, sampleOscillator);
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::pitch, SemitoneWord (semitones));
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::playMode, layerMode);
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::column, column);
    program.SetColumn (sampleOscillator, SampleOscillatorColumn::row, row);
    // The oscillator starts a note on a rising gate.
    program.Connect (keyboard, KeyboardState::gatePort, sampleOscillator, 0);
    return program;
}

} // namespace vexel_test

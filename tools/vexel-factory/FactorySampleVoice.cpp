#include "FactorySampleVoice.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "FactoryVoice.h"

#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include <cstdint>

using NORVELL_VEXEL::TrackProgramBuilder;

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;

constexpr int keyboard = 0;
constexpr int envelope = 14;
constexpr int stereoFilter = 40;
constexpr int samplePlayer = 45;
constexpr int firstZone = 1080;
constexpr int firstGroup = 1144;
constexpr int instrument = 1152;

using namespace N::ProgramRecordColumns;

constexpr int full = TrackProgramBuilder::fullAmount;
constexpr int lowPass = 0;

template <typename T>
void Put (TrackProgramBuilder& program, int instance, int offset, T value)
{
    program.SetPayload (instance, offset, &value, (int) sizeof (T));
}
} // namespace

TrackProgramBuilder FactorySampleVoice::Build (int track) const
{
    using namespace N;
    TrackProgramBuilder program (track);
    FactoryVoice::PlayingHeader (program);
    // The player's own pitch word at no transposition.
    program.SetColumn (samplePlayer, SamplePlayerColumn::pitch, 24 * full / 48 + 1);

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
    // No stream yet: the load opens the file the sample map names.
    Put<int32_t> (program, firstSample, SampleWords::sampleIdByte, -1);
    Put<float> (program, firstSample, SampleWords::pitchByte, (float) (TrackProgramBuilder::firstPadNote + track - 1));
    Put<uint8_t> (program, firstSample, SampleWords::pitchModeByte, 0);
    Put<float> (program, firstSample, SampleWords::startByte, 0.0f);
    Put<float> (program, firstSample, SampleWords::endByte, 100.0f);
    Put<float> (program, firstSample, SampleWords::gainByte, 1.0f);

    program.SetColumn (stereoFilter, StereoFilterColumn::frequency, FactoryVoice::CutoffWord (cutoffHz));
    program.SetColumn (stereoFilter, StereoFilterColumn::resonance, FactoryVoice::Amount (0.1f));
    program.SetColumn (stereoFilter, StereoFilterColumn::type, lowPass);
    program.Connect (samplePlayer, 0, stereoFilter, StereoFilterModule::leftInput);
    program.Connect (samplePlayer, 1, stereoFilter, StereoFilterModule::rightInput);
    // A harder hit opens the filter.
    program.Connect (keyboard, KeyboardState::velocityPort, stereoFilter, StereoFilterModule::cutoffInput,
                     FactoryVoice::Amount (velocityToCutoff), TrackProgramBuilder::withoutBase);

    program.SetColumn (envelope, EnvelopeColumn::mode, 0);
    program.SetColumn (envelope, EnvelopeColumn::attack, 0);
    program.SetColumn (envelope, EnvelopeColumn::decay, (int) (decay * (float) full / 14.0f));
    program.SetColumn (envelope, EnvelopeColumn::release, (int) (decay * (float) full / 14.0f));
    program.SetColumn (envelope, EnvelopeColumn::sustain, 0);
    program.SetColumn (envelope, EnvelopeColumn::noSustain, 1);
    program.Connect (keyboard, KeyboardState::gatePort, envelope, EnvelopeModule::gateInput);

    FactoryVoice::Output (program, stereoFilter, 0, 1, gainDb);
    for (const int vca : { 20, 21 })
        program.Connect (envelope, 0, vca, VcaModule::amplitudeInput);
    return program;
}

} // namespace vexel_tools

/*
 * Fills a track program with the smallest playable sample instrument by writing single fields into
 * four records: instrument, group, zone and sample. The records form a chain, each parent naming
 * its child in its first slot. Slots hold child numbers counted from 0, while the records
 * themselves are addressed by instance.
 */
#include "SingleSampleMap.h"

#include "VXD/modules/samples/SampleInstrumentLayout.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
namespace L = SampleInstrumentLayout;

// The type argument sets how many bytes are written, so callers name it: a bare 0 would deduce int
// and write four bytes, running over the fields after a narrower one.
template <typename T>
void Put (TrackProgramBuilder& program, int instance, int offset, T value)
{
    program.SetPayload (instance, offset, &value, (int) sizeof (T));
}
} // namespace

void SingleSampleMap::Write (TrackProgramBuilder& program, const Sample& sample)
{
    // The instrument's first group slot names group 0, its others none; the
    // group's first zone slot names zone 0, the zone's first sample slot sample 0.
    Put<int16_t> (program, L::instrumentInstance, 0, 0);
    // Slots are 16 bits wide, so slot 3 lies at byte 6.
    for (int slot = 1; slot < L::instrumentGroupSlots; ++slot)
        Put<int16_t> (program, L::instrumentInstance, 2 * slot, -1);
    for (int slot = 0; slot < SampleZoneGroupWords::zoneSlotCount; ++slot)
        Put<int16_t> (program, L::firstGroupInstance, SampleZoneGroupWords::firstZoneSlotByte + 2 * slot, (int16_t) (slot == 0 ? 0 : -1));
    // Notes and velocities both span the full MIDI range, 0 to 127, so no key press misses the
    // zone.
    Put<uint8_t> (program, L::firstZoneInstance, SampleZoneWords::lowNoteByte, 0);
    Put<uint8_t> (program, L::firstZoneInstance, SampleZoneWords::highNoteByte, 127);
    Put<uint8_t> (program, L::firstZoneInstance, SampleZoneWords::lowVelocityByte, 0);
    Put<uint8_t> (program, L::firstZoneInstance, SampleZoneWords::highVelocityByte, 127);
    Put<uint8_t> (program, L::firstZoneInstance, SampleZoneWords::selectionModeByte, 1);
    for (int slot = 0; slot < SampleZoneWords::sampleSlotCount; ++slot)
        Put<int16_t> (program, L::firstZoneInstance, SampleZoneWords::firstSampleSlotByte + 2 * slot, (int16_t) (slot == 0 ? 0 : -1));
    // An id of -1 is written as it stands.
    Put<int32_t> (program, L::firstSampleInstance, SampleWords::sampleIdByte, sample.objectId);
    Put<float> (program, L::firstSampleInstance, SampleWords::pitchByte, sample.rootNote);
    Put<uint8_t> (program, L::firstSampleInstance, SampleWords::pitchModeByte, (uint8_t) sample.pitchMode);
    Put<float> (program, L::firstSampleInstance, SampleWords::startByte, 0.0f);
    Put<float> (program, L::firstSampleInstance, SampleWords::endByte, 100.0f);
    Put<float> (program, L::firstSampleInstance, SampleWords::gainByte, sample.gain);
}

} // namespace NORVELL_VEXEL

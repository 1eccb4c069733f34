/*
 * Reads the slot lists and fields of stored records for the tree. Groups, Zones and Samples share
 * ReadSlots, and the instance in each returned slot is what the next level down is read with.
 * Missing records give empty lists or default fields, and values out of range are limited or
 * replaced, so callers need no checks of their own.
 */
#include "SampleTreeRecords.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using E = VXDSampleInstrumentEditor;

// Lists the filled slots with their positions kept: stored numbers 4, -1, 7 give slots 0 and 2,
// with instances firstInstance + 4 and firstInstance + 7.
std::vector<SampleTreeRecords::Slot> ReadSlots (LayerSampleSource& records, int track, int instance, int firstByte, int count,
                                                int firstInstance, int poolSize)
{
    std::vector<SampleTreeRecords::Slot> slots;
    int length = 0;
    const int16_t* record = records.GetRecord (track, instance, length);
    if (record == nullptr)
        return slots;
    const auto* bytes = reinterpret_cast<const uint8_t*> (record);
    for (int slot = 0; slot < count; ++slot)
    {
        const int offset = firstByte + 2 * slot;
        // The length is in 16-bit words. A record cut short gives the slots that fit whole: with
        // 10 words and a first byte of 12, slots 0 to 3 are read and slot 4, at byte 20, ends the
        // loop.
        if (offset + 2 > length * 2)
            break;
        int16_t number = -1;
        std::memcpy (&number, bytes + offset, sizeof (number));
        if (number >= 0 && number < poolSize)
            slots.push_back ({ slot, firstInstance + number });
    }
    return slots;
}

// Copies a field of any plain type from an offset that need not be aligned, or returns the
// fallback when the record ends before the field does.
template <typename T>
T Read (const uint8_t* bytes, int length, int offset, T fallback)
{
    if (offset < 0 || offset + (int) sizeof (T) > length * 2)
        return fallback;
    T value;
    std::memcpy (&value, bytes + offset, sizeof (T));
    return value;
}

// Clamping alone would let a NaN through, so any value that is not finite, either infinity
// included, becomes low.
float Finite (float value, float low, float high) { return std::isfinite (value) ? std::clamp (value, low, high) : low; }
} // namespace

std::vector<SampleTreeRecords::Slot> SampleTreeRecords::Groups (LayerSampleSource& records, int track)
{
    return ReadSlots (records, track, instrumentInstance, E::instrumentFirstSlotByte, E::instrumentGroupSlots, E::firstGroup,
                      SampleInstrumentLayout::groupCount);
}

std::vector<SampleTreeRecords::Slot> SampleTreeRecords::Zones (LayerSampleSource& records, int track, int groupInstance)
{
    return ReadSlots (records, track, groupInstance, E::groupFirstSlotByte, E::groupZoneSlots, E::firstZone,
                      SampleInstrumentLayout::zoneCount);
}

std::vector<SampleTreeRecords::Slot> SampleTreeRecords::Samples (LayerSampleSource& records, int track, int zoneInstance)
{
    return ReadSlots (records, track, zoneInstance, E::zoneFirstSlotByte, E::zoneSlotCount, E::firstSample,
                      SampleInstrumentLayout::sampleCount);
}

// Returns the lowest gap, not the number taken: slots 0 and 2 give 1. The order of the list does
// not matter, and -1 means all slots are filled.
int SampleTreeRecords::FirstFreeSlot (const std::vector<int>& taken, int count)
{
    for (int slot = 0; slot < count; ++slot)
        if (std::find (taken.begin(), taken.end(), slot) == taken.end())
            return slot;
    return -1;
}

SampleTreeRecords::ZoneFields SampleTreeRecords::ReadZone (LayerSampleSource& records, int track, int zoneInstance)
{
    ZoneFields fields;
    int length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*> (records.GetRecord (track, zoneInstance, length));
    if (bytes == nullptr)
        return fields;
    const int payload = E::recordHeaderBytes;
    // These offsets count from the end of the record header. A byte above 127 reads as 127, and a
    // missing one gives the widest range.
    const auto note = [&] (int offset, int fallback) { return std::min<int> (Read<uint8_t> (bytes, length, payload + offset, (uint8_t) fallback), 127); };
    fields.noteMin = note (0, 0);
    fields.noteMax = note (1, 127);
    fields.velocityMin = note (2, 0);
    fields.velocityMax = note (3, 127);
    // This offset counts from the start of the record, so the header size is not added; the
    // sample's flag, start and end below work the same way.
    const int selection = Read<uint8_t> (bytes, length, E::zoneSelectionModeByte, 0);
    fields.selection = selection <= 4 ? selection : 0;
    return fields;
}

SampleTreeRecords::SampleFields SampleTreeRecords::ReadSample (LayerSampleSource& records, int track, int sampleInstance)
{
    SampleFields fields;
    int length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*> (records.GetRecord (track, sampleInstance, length));
    if (bytes == nullptr)
        return fields;
    const int payload = E::recordHeaderBytes;
    // A record too short for the id gives -1.
    fields.id = Read<int32_t> (bytes, length, payload, -1);
    fields.basePitch = Finite (Read<float> (bytes, length, payload + 4, 0.0f), -24.0f, 24.0f);
    fields.pitchMode = std::min<int> (Read<uint8_t> (bytes, length, payload + 10, 0), 1);
    // Only a flag of 2 means reversed; the fallback of 1 makes a short record read as forward.
    fields.reversed = Read<uint8_t> (bytes, length, E::sampleRangeFlagByte, 1) == 2;
    fields.start = Finite (Read<float> (bytes, length, E::sampleStartByte, 0.0f), 0.0f, 100.0f);
    fields.end = Finite (Read<float> (bytes, length, E::sampleEndByte, 0.0f), 0.0f, 100.0f);
    return fields;
}

} // namespace NORVELL_VEXEL

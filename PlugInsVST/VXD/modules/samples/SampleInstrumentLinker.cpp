/*
 * Takes a free child record, marks it present and writes its number into a slot of its parent's
 * record. The three Add methods check the parent instance and the slot range, turn the slot into a
 * field number and pass both to Link, which does the work for each level. Link finishes its checks
 * before its first write, so a result of -1 leaves the records as they were.
 */
#include "SampleInstrumentLinker.h"

#include "SampleInstrumentLayout.h"
#include "SampleTypedFields.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using namespace SampleInstrumentLayout;

struct ItemKind
{
    int kind;
    int firstInstance;
    int count;
};

constexpr ItemKind groupItems { ModuleKinds::sampleZoneGroup, firstGroupInstance, groupCount };
constexpr ItemKind zoneItems { ModuleKinds::sampleZone, firstZoneInstance, zoneCount };
constexpr ItemKind sampleItems { ModuleKinds::sample, firstSampleInstance, sampleCount };

/** The record of an instance when it is a well-formed long record of `kind`. */
int16_t* FindRecord (SampleInstrumentRecords& records, int instance, int kind, int& lengthWords)
{
    lengthWords = 0;
    int16_t* record = records.GetRecord (instance, lengthWords);
    // The length is tested before the header is read, so a record shorter than the 4 header words
    // is rejected without looking inside it.
    if (record == nullptr || lengthWords < recordHeaderWords || ! ModuleRecordHeader::IsLong (record)
        || ModuleRecordHeader::GetKind (record) != kind)
        return nullptr;
    return record;
}

bool IsPresent (const int16_t* record) noexcept { return ModuleRecordHeader::IsValid (record); }

void MarkPresent (int16_t* record) noexcept
{
    record[1] = (int16_t) (uint16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
}

/** The first instance of the kind whose record exists and is not present, or -1. */
int FindFreeItem (SampleInstrumentRecords& records, const ItemKind& item)
{
    // Scans upwards, so the lowest free instance wins; a missing or malformed record is passed
    // over, not taken as free.
    for (int n = 0; n < item.count; ++n)
    {
        int length = 0;
        const int16_t* record = FindRecord (records, item.firstInstance + n, item.kind, length);
        if (record != nullptr && ! IsPresent (record))
            return item.firstInstance + n;
    }
    return -1;
}

/** Links a free item of `item` into `field` of the parent's record. */
int Link (SampleInstrumentRecords& records, int parentInstance, int parentKind, int field, const ItemKind& item)
{
    ModuleParamDescriptor descriptor;
    if (! SampleTypedFields::Get (parentKind, field, descriptor) || descriptor.size != 2)
        return -1;
    int parentLength = 0;
    int16_t* parent = FindRecord (records, parentInstance, parentKind, parentLength);
    // The whole field must lie inside the payload: a 12-word record has (12 - 4) * 2 = 16 payload
    // bytes, so a two-byte field at offset 14 just fits.
    if (parent == nullptr || (parentLength - recordHeaderWords) * 2 < descriptor.offset + descriptor.size)
        return -1;

    const int instance = FindFreeItem (records, item);
    if (instance < 0)
        return -1;
    int childLength = 0;
    MarkPresent (FindRecord (records, instance, item.kind, childLength));

    // The slot holds a number relative to the kind's first instance: zone instance 1085 is stored
    // as 1085 - 1080 = 5.
    const int16_t number = (int16_t) (instance - item.firstInstance);
    uint8_t* slot = reinterpret_cast<uint8_t*> (parent + recordHeaderWords) + descriptor.offset;
    std::memcpy (slot, &number, sizeof (number));
    MarkPresent (parent);
    // The bytes sent are read straight from the parent's record, so the new number must already be
    // in place.
    records.SendTypedField (parentInstance, parentKind, field, slot, descriptor.size);
    return instance;
}
} // namespace

// The range check keeps the sum below from naming a field outside the instrument's eight group
// slots.
int SampleInstrumentLinker::AddGroup (SampleInstrumentRecords& records, int instrumentSlot)
{
    if (instrumentSlot < 0 || instrumentSlot >= instrumentGroupSlots)
        return -1;
    return Link (records, instrumentInstance, ModuleKinds::sampleInstrument,
                 SampleTypedFields::instrumentFirstGroupSlotField + instrumentSlot, groupItems);
}

int SampleInstrumentLinker::AddZone (SampleInstrumentRecords& records, int groupInstance, int groupSlot)
{
    if (groupInstance < firstGroupInstance || groupInstance >= firstGroupInstance + groupCount
        || groupSlot < 0 || groupSlot >= groupZoneSlots)
        return -1;
    return Link (records, groupInstance, ModuleKinds::sampleZoneGroup,
                 SampleTypedFields::groupFirstZoneSlotField + groupSlot, zoneItems);
}

int SampleInstrumentLinker::AddSample (SampleInstrumentRecords& records, int zoneInstance, int zoneSlot)
{
    if (zoneInstance < firstZoneInstance || zoneInstance >= firstZoneInstance + zoneCount
        || zoneSlot < 0 || zoneSlot >= zoneSampleSlots)
        return -1;
    return Link (records, zoneInstance, ModuleKinds::sampleZone,
                 SampleTypedFields::zoneFirstSampleSlotField + zoneSlot, sampleItems);
}

} // namespace NORVELL_VEXEL

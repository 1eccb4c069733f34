/*
 * Answers, for a kind and a field number, where that field lies in the record's payload and how it
 * is typed. The Sample record is looked up in a constant table, while the other three kinds
 * compute the descriptor from the field number, since long runs of their fields have equal size
 * and spacing. A lookup first tests the number against the kind's field count and then picks the
 * kind's function, so the functions themselves do no range check. Nothing here holds mutable
 * state.
 */
#include "SampleTypedFields.h"

#include "SampleInstrumentWords.h"
#include "SampleWords.h"
#include "SampleZoneGroupWords.h"
#include "SampleZoneWords.h"

#include "VXD/modules/ModuleKind.h"

namespace NORVELL_VEXEL
{
namespace
{
using F = SampleTypedFields;

// The position in this table is the field number, so a new row in the middle renumbers the fields
// after it. The block in row 0 covers bytes 0 to 43, ending with the gain at byte 40.
constexpr ModuleParamDescriptor sampleFields[] = {
    { F::byteBlock, 44, 0 },
    { F::integer, 4, SampleWords::sampleIdByte },
    { F::floatValue, 4, SampleWords::pitchByte },
    { F::unsignedByte, 1, SampleWords::pitchModeByte },
    { F::unsignedByte, 1, SampleWords::directionByte },
    { F::unsignedByte, 1, SampleWords::loopModeByte },
    { F::eightBytes, 8, SampleWords::loopStartByte },
    { F::eightBytes, 8, SampleWords::loopEndByte },
    { F::floatValue, 4, SampleWords::startByte },
    { F::floatValue, 4, SampleWords::endByte },
    { F::floatValue, 4, SampleWords::gainByte },
};
constexpr int sampleFieldCount = (int) (sizeof (sampleFields) / sizeof (sampleFields[0]));

// SampleZone: 0 whole; 1 the eight bytes of notes, velocities, mode and sizes,
// 2-9 each of them; 10 the thresholds, 11-45 each; 46 the sample slots, 47-82 each.
constexpr int zoneFieldCount = 83;
// SampleZoneGroup: 0 whole; 1, 2 the matrix position; 3 the integers, 4-11 each;
// 12 the zone slots, 13-76 each.
constexpr int groupFieldCount = 77;
// SampleInstrument: 0 and 1 whole; 2-9 the group slots.
constexpr int instrumentFieldCount = 10;

ModuleParamDescriptor Field (uint16_t type, int size, int offset) noexcept
{
    return { type, (uint16_t) size, (uint16_t) offset };
}

// Expects a field from 0 to 82, tested in ascending order so that each upper bound also closes the
// previous range. Field 2 is byte 0, field 11 is byte 8 and field 82 is byte 44 + 2 * 35 = 114,
// the last two of the 116 bytes.
ModuleParamDescriptor ZoneField (int field) noexcept
{
    using namespace SampleZoneWords;
    if (field == 0)
        return Field (F::byteBlock, payloadBytes, 0);
    if (field == 1)
        return Field (F::byteBlock, 8, 0);
    if (field <= 9)
        return Field (F::unsignedByte, 1, field - 2);
    if (field == 10)
        return Field (F::byteBlock, thresholdCount, firstThresholdByte);
    if (field <= 45)
        return Field (F::signedByte, 1, firstThresholdByte + field - 11);
    if (field == 46)
        return Field (F::byteBlock, 2 * sampleSlotCount, firstSampleSlotByte);
    return Field (F::twoBytes, 2, firstSampleSlotByte + 2 * (field - 47));
}

// Expects a field from 0 to 76. Field 11 is the integer at byte 8 + 4 * 7 = 36, and field 76 the
// zone slot at byte 40 + 2 * 63 = 166, which ends at the payload's 168 bytes.
ModuleParamDescriptor GroupField (int field) noexcept
{
    using namespace SampleZoneGroupWords;
    if (field == 0)
        return Field (F::byteBlock, payloadBytes, 0);
    if (field == 1)
        return Field (F::floatValue, 4, matrixXByte);
    if (field == 2)
        return Field (F::floatValue, 4, matrixYByte);
    if (field == 3)
        return Field (F::byteBlock, 4 * integerCount, firstIntegerByte);
    if (field <= 11)
        return Field (F::integer, 4, firstIntegerByte + 4 * (field - 4));
    if (field == 12)
        return Field (F::byteBlock, 2 * zoneSlotCount, firstZoneSlotByte);
    return Field (F::twoBytes, 2, firstZoneSlotByte + 2 * (field - 13));
}

ModuleParamDescriptor InstrumentField (int field) noexcept
{
    using namespace SampleInstrumentWords;
    if (field <= 1)
        return Field (F::byteBlock, payloadBytes, 0);
    return Field (F::twoBytes, 2, firstGroupSlotByte + 2 * (field - 2));
}
} // namespace

int SampleTypedFields::GetFieldCount (int kind) noexcept
{
    switch (kind)
    {
        case ModuleKinds::sample: return sampleFieldCount;
        case ModuleKinds::sampleZone: return zoneFieldCount;
        case ModuleKinds::sampleZoneGroup: return groupFieldCount;
        case ModuleKinds::sampleInstrument: return instrumentFieldCount;
        default: return 0;
    }
}

bool SampleTypedFields::Get (int kind, int field, ModuleParamDescriptor& out) noexcept
{
    // A kind without a table has a count of 0, so every field fails here and the default case
    // below is reached by the instrument kind only. On false, out is left untouched.
    if (field < 0 || field >= GetFieldCount (kind))
        return false;
    switch (kind)
    {
        case ModuleKinds::sample: out = sampleFields[field]; return true;
        case ModuleKinds::sampleZone: out = ZoneField (field); return true;
        case ModuleKinds::sampleZoneGroup: out = GroupField (field); return true;
        default: out = InstrumentField (field); return true;
    }
}

} // namespace NORVELL_VEXEL

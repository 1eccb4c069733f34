#pragma once

#include "VXD/modules/runtime/ModuleCatalogue.h"

namespace NORVELL_VEXEL
{
/** The typed-field tables of the four sample-instrument kinds: each field is a
    (type code, size, byte offset in the payload); field 0 is the whole payload
    as one byte block. Typed values and the kernel's typed-value command
    address these records field by field. */
class SampleTypedFields
{
public:
    // Type codes of the fields.
    static constexpr uint16_t unsignedByte = 0;
    static constexpr uint16_t signedByte = 1;
    static constexpr uint16_t twoBytes = 3;
    static constexpr uint16_t integer = 4;
    static constexpr uint16_t floatValue = 8;
    static constexpr uint16_t eightBytes = 9;
    static constexpr uint16_t byteBlock = 10;

    /** Fields of a kind: 11 (Sample), 83 (SampleZone), 77 (SampleZoneGroup),
        10 (SampleInstrument); 0 for other kinds. */
    static int GetFieldCount (int kind) noexcept;

    /** Field `field` of a kind; false for a kind without a table or a field
        beyond its list. */
    static bool Get (int kind, int field, ModuleParamDescriptor& out) noexcept;

    // Field numbers that the sample-instrument editor and the linking use.
    static constexpr int instrumentFirstGroupSlotField = 2;
    static constexpr int groupFirstZoneSlotField = 13;
    static constexpr int zoneFirstSampleSlotField = 47;

    SampleTypedFields() = delete;
};

} // namespace NORVELL_VEXEL

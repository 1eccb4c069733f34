#pragma once

#include "SampleInstrumentRecords.h"

namespace NORVELL_VEXEL
{
/** Adds items to a track program's sample instrument: a group to the instrument,
    a zone to a group, a sample to a zone. The new item is the first instance
    of its kind that is not present; it is marked present, its number goes into
    the parent's slot, the parent is marked present and the changed slot field
    goes to the kernel. When no instance of the kind is free nothing is added. */
class SampleInstrumentLinker
{
public:
    /** Each returns the new item's instance, or -1 (nothing changed) when the
        parent or slot is out of range, a record is missing or malformed, or
        no instance of the kind is free. */
    static int AddGroup (SampleInstrumentRecords& records, int instrumentSlot);
    static int AddZone (SampleInstrumentRecords& records, int groupInstance, int groupSlot);
    static int AddSample (SampleInstrumentRecords& records, int zoneInstance, int zoneSlot);

    SampleInstrumentLinker() = delete;
};

} // namespace NORVELL_VEXEL

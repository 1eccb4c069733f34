#pragma once

#include "LayerRecords.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** What the sample-instrument tree reads of a track's stored records: the
    filled slots of its instrument (zone groups), of a group (zones) and of a
    zone (samples), each with the instance its number names. A number
    outside its kind's pool (g 0-7, z 0-63, s 0-1023) is no item. */
class SampleTreeRecords
{
public:
    struct Slot
    {
        int slot;
        int instance;
        bool operator== (const Slot&) const = default;
    };

    static constexpr int instrumentInstance = 1152;

    static std::vector<Slot> Groups (LayerSampleSource& records, int track);
    static std::vector<Slot> Zones (LayerSampleSource& records, int track, int groupInstance);
    static std::vector<Slot> Samples (LayerSampleSource& records, int track, int zoneInstance);
    /** The first slot 0 to count - 1 that no item takes, or -1 when all are taken. */
    static int FirstFreeSlot (const std::vector<int>& taken, int count);

    /** A zone's shown fields: notes, velocities (0-127) and the selection mode. */
    struct ZoneFields
    {
        int noteMin = 0, noteMax = 127, velocityMin = 0, velocityMax = 127, selection = 0;
    };
    static ZoneFields ReadZone (LayerSampleSource& records, int track, int zoneInstance);

    struct SampleFields
    {
        int id = -1;
        float basePitch = 0.0f;
        int pitchMode = 0;
        bool reversed = false;
        float start = 0.0f, end = 0.0f;
    };
    static SampleFields ReadSample (LayerSampleSource& records, int track, int sampleInstance);

    SampleTreeRecords() = delete;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the layer parts read of a sample instrument's stored records: a
    layer is the sample in slot i of the instrument's first zone (whatever
    instance that is), the zone's selection byte is the layer mode, and a
    sample's direction, start and end. Records come whole (header
    included); a record too short or missing reads as empty. */
class LayerRecords
{
public:
    static constexpr int firstZone = 1080;
    static constexpr int noSample = -1;

    struct Range
    {
        float start = 0.0f; ///< percent of the sample
        float end = 0.0f;   ///< percent; 0 the whole sample
        bool reversed = false;
    };

    /** The sample instance (56 + s) in slot 0 to 35 of a zone record, or noSample. */
    static int SampleInSlot (const int16_t* zoneRecord, int lengthWords, int slot) noexcept;
    /** The zone's layer mode 0 to 4 (0 when the record is short or the byte is out of range). */
    static int LayerMode (const int16_t* zoneRecord, int lengthWords) noexcept;
    static Range SampleRange (const int16_t* sampleRecord, int lengthWords) noexcept;

    LayerRecords() = delete;
};

/** Where the layer parts find records and files: the instance's chunk
    manager and sample editing, or a fake in tests. Tracks 0 to 15. */
class LayerSampleSource
{
public:
    virtual ~LayerSampleSource() = default;
    /** The stored record of an instance of track n's program, null when none. */
    virtual const int16_t* GetRecord (int track, int instance, int& lengthWords) = 0;
    /** The file of a sample instance; none when the sample has no path. */
    virtual juce::File GetSampleFile (int track, int sampleInstance) = 0;

    /** The sample instance in layer i of track n, or LayerRecords::noSample. */
    int GetLayerSample (int track, int layer);
};

} // namespace NORVELL_VEXEL

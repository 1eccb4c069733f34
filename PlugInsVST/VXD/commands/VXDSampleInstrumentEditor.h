#pragma once

#include "VXDSampleLayerEditor.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <map>

namespace StreamingService
{
struct SampleFileFormat;
}

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** Edits the sample instruments of the tracks: samples go into the slots of a
    zone (the simple editor's six velocity layers are the first six slots of
    the first zone), dropped files are dealt out to the tracks' layers, and a
    sample's file can be changed. Every change is written into the stored
    records of the track program and the records are sent again.

    A file is always opened for the engine's rate: the file itself when its
    rate is the engine's, else its resampled copy. A sample that cannot be
    opened leaves no sample instance behind. Message thread. */
class VXDSampleInstrumentEditor : public VXDSampleLayerEditor
{
public:
    static constexpr int firstSample = 56;
    static constexpr int lastSample = 1079;
    static constexpr int firstZone = 1080;
    static constexpr int layerCount = 6;
    static constexpr int trackCount = 16;
    static constexpr int sampleGenerator = 3;
    /** Zone selection mode 4: the velocity steps choose the sample. */
    static constexpr uint8_t velocityStepMode = 4;
    static constexpr uint8_t noBoundary = 0xff;
    static constexpr uint16_t noStreamHandle = 0xffff;

    // Byte places in the stored records (from the record's first byte).
    static constexpr int recordHeaderBytes = 8;
    static constexpr int sampleHandleByte = 8;
    static constexpr int sampleRangeFlagByte = 17;
    static constexpr int sampleStartByte = 40;
    static constexpr int sampleEndByte = 44;
    static constexpr int zoneSelectionModeByte = recordHeaderBytes + 4;
    static constexpr int zoneFirstBoundaryByte = recordHeaderBytes + 8;
    static constexpr int zoneBoundaryBytes = 35; // 32 boundaries, a 16-bit entry, one more byte
    static constexpr int zoneFirstSlotByte = recordHeaderBytes + 44;
    static constexpr int zoneSlotCount = 36;

    explicit VXDSampleInstrumentEditor (VXDUIEventManager& eventManager);

    /** Track 1 to 16: a new sample of `file` in slot `slot` of `zone`; with
        `spread` the zone's velocity range is split evenly among the track's
        samples. The sample instance, or -1 (none free, no such zone or slot,
        or a file that cannot be opened: then no instance stays taken). */
    int AddSample (const juce::File& file, int track, int zone, int slot, bool spread);
    /** Empties slot `slot` of `zone` and frees its sample and stream object. */
    void RemoveSample (int track, int zone, int sampleInstance, int slot, bool spread);
    void RemoveLayerSample (int track, int layer, bool spread) { RemoveSample (track + 1, firstZone, firstSample + layer, layer, spread); }
    /** The sample plays `file` from now on, opened for the engine's rate; false,
        with the previous file kept, when it cannot be opened. */
    bool ChangeSampleFile (int track, int sampleInstance, const juce::File& file);

    /** Dropped files dealt out to layers 0 to 5 of track 0, then track 1 and
        so on (an empty file skips a layer); each track reached becomes a
        sample instrument, and each track's first zone takes the velocity
        steps of the files it received. The number of files placed. */
    int LoadSampleFiles (const juce::Array<juce::File>& files);

    // VXDSampleLayerEditor (tracks 0 to 15).
    bool SetLayerSample (int track, int layer, int type, const juce::File& file, bool resetType, bool loadSample) override;
    bool UnloadSample (int track, int layer) override;
    void FitEnvelopesToSampleLength (int) override {}
    juce::File GetLayerSampleFile (int track, int layer) override;

    /** The file a sample instance of track 1 to 16 plays, or none. */
    juce::File GetSampleFile (int track, int sampleInstance) const;

private:
    uint8_t* RecordBytes (int track, int instance, int minimumBytes);
    int SampleCount (int track, int zone);
    void Spread (int track, int zone, int sampleCount);
    /** Opens `file` for the engine's rate; null when it cannot be. */
    std::FILE* OpenForEngine (const juce::File& file, StreamingService::SampleFileFormat& format);

    VXDUIEventManager& eventManager;
    /** Per track 1 to 16: sample instance -> the file it plays. */
    std::map<int, std::map<int, juce::File>> samplePaths;
};

} // namespace NORVELL_VEXEL

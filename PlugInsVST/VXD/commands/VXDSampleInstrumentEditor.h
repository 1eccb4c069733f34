#pragma once

#include "VXD/parameters/ParameterId.h"
#include "SampleEditorListener.h"
#include "VXDSampleLayerEditor.h"

#include "VXD/modules/samples/SampleInstrumentLayout.h"
#include "VXD/storage/SamplePathMap.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

namespace StreamingService
{
struct SampleFileFormat;
}

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** Edits the sample instruments of the tracks: zone groups go into the
    instrument, zones into a group and samples into the slots of a zone (the
    simple editor's six velocity layers are the first six slots of the first
    zone); dropped files are dealt out to the tracks' layers, a previewed file
    stands in for a layer until the preview ends, a sample's file can be
    changed, and the amplifier envelope's assignments follow the longest
    sample. Every change is written into the stored records of the track
    program and the records (or the one changed field) are sent again.

    An item is taken when its record is present; removing one resets its
    record, sends it and gives the instance back. Every index and number that
    comes from the editor window is checked before use.

    A file is always opened for the engine's rate: the file itself when its
    rate is the engine's, else its resampled copy. A sample that cannot be
    opened leaves no sample instance behind. Message thread. */
class VXDSampleInstrumentEditor : public VXDSampleLayerEditor, public SampleEditorListener
{
public:
    static constexpr int firstSample = SampleInstrumentLayout::firstSampleInstance;
    static constexpr int lastSample = firstSample + SampleInstrumentLayout::sampleCount - 1;
    static constexpr int firstZone = SampleInstrumentLayout::firstZoneInstance;
    static constexpr int lastZone = firstZone + SampleInstrumentLayout::zoneCount - 1;
    static constexpr int firstGroup = SampleInstrumentLayout::firstGroupInstance;
    static constexpr int lastGroup = firstGroup + SampleInstrumentLayout::groupCount - 1;
    static constexpr int instrument = SampleInstrumentLayout::instrumentInstance;
    static constexpr int groupZoneSlots = SampleInstrumentLayout::groupZoneSlots;
    static constexpr int instrumentGroupSlots = SampleInstrumentLayout::instrumentGroupSlots;
    // Item levels of the editor window.
    static constexpr int instrumentLevel = 1;
    static constexpr int groupLevel = 2;
    static constexpr int zoneLevel = 3;
    static constexpr int sampleLevel = 4;
    static constexpr const char* boxTitle = "Sample Instrument Editor";
    static constexpr const char* chooserTitle = "Please choose a sample file";
    static constexpr const char* unsupportedFile = "Unsupported File Format (Must Be uncompressed AIFF/WAV)";
    /** The envelope's longest attack or decay time (ms) that a fit maps to the full range. */
    static constexpr float longestEnvelopeMs = 13800.0f;
    static constexpr int layerCount = 6;
    static constexpr int trackCount = ParameterIds::trackCount;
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
    static constexpr int zoneSlotCount = SampleInstrumentLayout::zoneSampleSlots;
    static constexpr int groupFirstSlotByte = recordHeaderBytes + 40;
    static constexpr int instrumentFirstSlotByte = recordHeaderBytes;

    explicit VXDSampleInstrumentEditor (VXDUIEventManager& eventManager);

    /** Track 1 to 16: a new sample of `file` in slot `slot` of `zone`; with
        `spread` the zone's velocity range is split evenly among the track's
        samples; a sample the slot held is replaced. The sample instance, or
        -1 (none free, no such zone or slot, or a file that cannot be opened:
        then no instance stays taken and the slot keeps what it held). The
        first zone is made with a track's first sample; other zones must be there. */
    int AddSample (const juce::File& file, int track, int zone, int slot, bool spread);
    /** Empties the slot of `zone` that holds the sample (`slot` first) and
        frees the sample and its stream object; nothing when the zone does not
        hold it. */
    void RemoveSample (int track, int zone, int sampleInstance, int slot, bool spread);
    void RemoveLayerSample (int track, int layer, bool spread) { RemoveSample (track + 1, firstZone, firstSample + layer, layer, spread); }
    /** The sample plays `file` from now on, opened for the engine's rate; false,
        with the previous file kept and a warning shown, when it cannot be opened. */
    bool ChangeSampleFile (int track, int sampleInstance, const juce::File& file);
    /** A file chooser over sample files, then AddSample with spread into the
        item's zone: the sample instance, or -1 (cancelled or not added). */
    int ChooseSampleFileForZone (const SampleInstrumentItem& item, int slot);

    // SampleEditorListener. Groups go into a slot of the instrument (level 1),
    // zones into a slot of the item's group (2), samples into the item's zone (3).
    int AddSampleInstrumentItem (int level, const SampleInstrumentItem& item, int slot) override;
    void RemoveSampleInstrumentItem (int level, const SampleInstrumentItem& item) override;
    void MoveSampleInstrumentItem (int parentLevel, const SampleInstrumentItem& source, const juce::Array<int>& childNumbers,
                                   const SampleInstrumentItem& destination, int childNumber) override;
    /** Group fields 0 and 1 (the matrix position), zone fields 0 to 6 (notes,
        velocities, mode, matrix sizes), sample fields 1 (the file, chosen) to 10. */
    bool SetSampleInstrumentItemField (int level, SampleInstrumentItem& item, int field, double value) override;

    /** Dropped files dealt out to layers 0 to 5 of track 0, then track 1 and
        so on (an empty file skips a layer); each track reached becomes a
        sample instrument, and each track's first zone takes the velocity
        steps of the files it received. The number of files placed. */
    int LoadSampleFiles (const juce::Array<juce::File>& files);

    // VXDSampleLayerEditor (tracks 0 to 15).
    bool SetLayerSample (int track, int layer, int type, const juce::File& file, bool resetType, bool loadSample) override;
    bool UnloadSample (int track, int layer) override;
    /** Track 0 to 15: the longest of its samples whose file exists sets the
        amplifier envelope's assignments; the lanes are sent again. */
    void FitEnvelopesToSampleLength (int track) override;
    juce::File GetLayerSampleFile (int track, int layer) override;

    /** Track 0 to 15: the amplifier envelope's attack and decay assignments
        sweep up to `lengthMs` (scaled by the layer's play range when `layer`
        is 0 to 5), its release follows the decay and the attack slope goes
        the other way; with `resendLanes` the track's lanes go again. */
    void SetEnvelopeFromSampleLength (int track, float lengthMs, int layer, bool resendLanes);

    /** The sample browser's preview: the file plays in the selected layer of
        the selected track (made a sample instrument) until the preview ends;
        the layer's own file is kept to be put back. */
    bool LoadPreviewedSample (const juce::File& file);
    /** Every layer a preview stood in for gets its own file (or none) back. */
    void ReloadPendingSamples();
    bool HasPendingSample (int track, int layer) const noexcept;

    /** The file a sample instance of track 1 to 16 plays, or none. */
    juce::File GetSampleFile (int track, int sampleInstance) const;

private:
    uint8_t* RecordBytes (int track, int instance, int minimumBytes);
    /** The record of a sample-instrument instance when it is a long record of its kind, long enough. */
    uint8_t* ItemBytes (int track, int instance, int minimumBytes);
    bool IsTaken (int track, int instance);
    /** The first instance of [first, last] not taken, made present from its defaults; -1 when none is free. */
    int TakeFreeInstance (int track, int first, int last);
    /** Back to its defaults (a sample without stream object), sent, and given back. */
    void ClearItem (int track, int instance);
    /** A zone's record cleared, then each of its samples with its path and stream object. */
    void ClearZoneAndSamples (int track, int zone);
    void ReleaseSample (int track, int sampleInstance);
    /** The stream objects and paths of a track whose program is about to be replaced. */
    void DropTrackSamples (int track);
    /** Writes a typed field of a sample-instrument record and sends it; false for a field it has not. */
    bool StoreAndSendField (int track, int instance, int kind, int field, double value);
    /** Sends a field's bytes as the record holds them. */
    void SendField (int track, int instance, int field);
    /** The item's record sent again whole. */
    void ResendItem (int track, int instance);
    void Warn (const juce::String& message);
    void DumpSamplePaths (int track) const;
    /** The active sample map of track 1 to 16's program: sample instance -> its file. */
    SamplePathMap& Paths (int track) const;
    /** A sample's map entry; `withFlags` says whether it lies in the project's folder or in factory content. */
    void SetPath (int track, int sampleInstance, const juce::File& file, uint16_t handle, bool withFlags);
    int SampleCount (int track, int zone);
    void Spread (int track, int zone, int sampleCount);
    /** Opens `file` for the engine's rate; null when it cannot be. */
    std::FILE* OpenForEngine (const juce::File& file, StreamingService::SampleFileFormat& format);

    VXDUIEventManager& eventManager;
    /** Per track 0 to 15 and layer: the file a preview stands in for (none: no preview). */
    std::array<std::array<std::optional<juce::File>, layerCount>, trackCount> pendingSamplePaths;
    /** Per track 0 to 15: a preview made it a sample instrument; the whole track comes back from the preview copy. */
    std::array<bool, trackCount> pendingTracks {};
};

} // namespace NORVELL_VEXEL

#pragma once

#include "DataPartUpgrade.h"
#include "NorvellPreset.h"
#include "PresetChunkManager.h"
#include "SamplePathList.h"
#include "VXDDataPartParser.h"
#include "VXDDataPartReader.h"
#include "VXDKitSnapshotSource.h"
#include "VXDKitSnapshotStore.h"
#include "VXDPresetChunkInterface.h"
#include "VXDProgramPreset.h"
#include "VXDProjectPreset.h"
#include "VXDProjectSamples.h"
#include "VXDTrackProgramAccess.h"
#include "ZlibPieceCache.h"

#include "VXD/parameters/ParameterId.h"
#include "VXDParameterMapperSource.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDParameterHandler;

/** Owner of the editable sound data of one plug-in instance (the project
    with its pattern store and global module records, the sixteen track
    programs with their sample maps) and the one place that knows the layout
    of a project's data part:

        version (16-bit, 6), the project blob (32-bit length, bytes), the
        sample-path list "SPth" (from version 6 on), the 16 program blobs
        (each 32-bit length, bytes), the preset parameters as "VstParams" XML
        and a zero byte.

    Its families are parts of their own: the data part's reader
    (VXDDataPartParser), the reads into the instance (VXDDataPartReader) and
    the undo snapshots' store (VXDKitSnapshotStore).

    It is the instance's PresetChunkManager (the programs, the records and
    the names the views ask for). It writes whole data parts, reads them into
    the instance, and takes
    single things out of another project's data part: its sixteen
    instruments, one instrument into a chosen track, its pattern store, one
    bank or one pattern. After every read it brings older data up to date and
    derives the parameters that follow the programs again (DataPartUpgrade).

    Data parts come from files: every one is read and checked whole before
    anything changes (a version outside 1 to 6, a blob running past the part,
    a damaged sample-path list or parameter list refuse it and leave the
    instance as it was). A stored length of 0 stands for the built-in
    default project or program. Message thread and loader threads; the
    mapper's record accessors also run on the audio thread, where they read
    the stored records as they stand.

    Its sixteen programs are the only ones the instance has: the editing
    commands edit them in place (VXDTrackProgramAccess), the sends play them,
    the undo snapshots take and restore them (VXDKitSnapshotSource), and the
    data part, the host state and the project files store them, so an edit
    holds through a send, a save and a reload. The project's global records
    (track 0) are held the same way, once, in the project blob's records. */
class VXDPresetChunkManager : public PresetChunkManager,
                              public VXDPresetChunkInterface,
                              public VXDParameterMapperSource,
                              public VXDTrackProgramAccess,
                              public VXDKitSnapshotSource
{
public:
    static constexpr int dataPartVersion = VXDDataPartParser::dataPartVersion;
    static constexpr int firstSamplePathVersion = VXDDataPartParser::firstSamplePathVersion;
    static constexpr int programCount = VXDDataPartParser::programCount;
    static constexpr int presetParameterCount = VXDDataPartParser::presetParameterCount;
    static constexpr int emptySamplePathListBytes = (int) SamplePathList::emptyListSize;
    static constexpr size_t maxDataPartBytes = VXDDataPartParser::maxDataPartBytes;
    static constexpr size_t maxParameterListBytes = VXDDataPartParser::maxParameterListBytes;
    static constexpr int maxParameterElements = VXDDataPartParser::maxParameterElements;

    /** A data part read and checked, nothing applied yet. */
    using ParsedDataPart = VXDDataPartParser::Parsed;

    explicit VXDPresetChunkManager (VXDParameterHandler& handler);
    ~VXDPresetChunkManager() override;

    VXDPresetChunkManager (const VXDPresetChunkManager&) = delete;
    VXDPresetChunkManager& operator= (const VXDPresetChunkManager&) = delete;

    // NorvellPresetChunkInterface.
    bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) override;
    juce::String GetLastReadError() const override { return reader.GetLastReadError(); }
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset) override;
    ZlibPieceCache* GetPieceCache() override { return &pieces; }
    void DumpPitchAssignments (ParameterReaderInterface* parameters, bool verbose, juce::OutputStream* out,
                               int (&counters)[pitchAssignmentCounterCount]) override;

    // VXDPresetChunkInterface (tracks 0 to 15).
    bool ReadTrack (juce::InputStream& stream, int sourceTrack, int targetTrack, NorvellPreset* source, NorvellPreset* target) override;
    bool ResetTrack (int generatorKind, int track) override;
    bool ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target) override;
    bool ReadPatterns (juce::InputStream& stream) override;
    bool ReadBank (juce::InputStream& stream, int sourceBank, int targetBank) override;
    bool ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern) override;

    /** Reads and checks a data part without applying it; false with `error`
        set when it cannot be read. */
    static bool ParseDataPart (const void* data, size_t size, ParsedDataPart& parsed, juce::String& error)
    {
        return VXDDataPartParser::Parse (data, size, parsed, error);
    }
    /** Makes a data part that ParseDataPart read the instance's, as
        ReadDataPart does after its own reading; the bytes it points into
        must still be there. */
    void ApplyDataPart (const ParsedDataPart& parsed, NorvellPreset* preset) { reader.ApplyDataPart (parsed, preset); }

    /** True for 0 to 2982 except 767 and 768 (the next-pattern and next-bank commands). */
    static constexpr bool IsPresetParameterId (int id) noexcept { return VXDDataPartParser::IsPresetParameterId (id); }

    // The instance's data.
    VXDProjectPreset& GetProjectPreset() noexcept override { return *project; }
    /** The program of track index + 1 (index 0 to 15); null outside. */
    VXDProgramPreset* GetProgramAt (int index) noexcept override;
    /** The program of track 1 to 16; null for any other value. */
    VXDProgramPreset* GetTrackProgram (int track) noexcept;
    VXDProgramPreset& GetCurrentProgram() noexcept override { return *programs[(size_t) (currentTrack - 1)]; }
    void SetCurrentTrack (int track) noexcept;
    int GetCurrentTrack() const noexcept { return currentTrack; }
    VXDPatternRecallInfoReader& GetPatternReader() noexcept { return project->GetPatternReader(); }
    VXDProjectSamples& GetSamples() noexcept { return samples; }
    DataPartUpgrade& GetUpgrade() noexcept { return upgrade; }
    /** The stored record of (track, instance): track 0 the project's global
        instances, tracks 1 to 16 that program's; null (length 0) otherwise. */
    int16_t* GetModuleRecord (int track, int instance, int& lengthWords) noexcept override;
    /** One word of a stored record (0 the first header word); -1 for what is not there. */
    int GetRecordWord (int track, int instance, int word) const noexcept override;
    /** The engine-side record of (track, instance); null for other tracks and instances. */
    ModuleInstance* GetEngineModuleRecord (int track, int instance) noexcept;
    /** The record body after its long header for the four sample-instrument kinds, else null. */
    int16_t* GetSampleRecordData (int track, int instance) noexcept;
    /** One word of a stored record; the two amplifiers of a program share word 9. */
    bool SetModuleParameter (int track, int instance, int column, int rawValue) noexcept;
    /** The same, then (programs only) up to four words of the engine-side record. */
    bool SetModuleParameterAndEngineWords (int track, int instance, int column, int rawValue,
                                           std::span<const EngineRecordWords::Word> engineWords) noexcept;
    ConnectionManager* GetTrackConnectionManager (int track) noexcept;
    /** The VCA number an envelope drives in track index 0 to 15's program, or -1. */
    int GetAmpEnvelopeVca (int trackIndex) const noexcept;

    // VXDParameterMapperSource.
    VXDParameterHandler& GetParameterHandler() override { return parameterHandler; }
    const int16_t* GetModuleRecord (int track, int instance, int& lengthWords) const override;
    float GetAssignmentValue (int track, int knob, int entry) const override;
    const PatternInfoReader* GetPatternReader() const override { return &project->GetPatternReader(); }

    // VXDTrackProgramAccess: tracks 1 to 16 the programs, 0 the global records.
    int16_t* GetRecord (int track, int instance, int& lengthWords) override;
    ConnectionManager* GetConnections (int track) override;
    /** A voice module (0 to 45) counts against the program's twenty; the
        program-level and sample-instrument records do not. A present
        instance keeps its values. */
    int AddModule (int track, int instance) override;
    int RemoveModule (int track, int instance) override;
    int AddConnection (int track, int source, int output, int destination, int input, int amount) override;
    int RemoveConnection (int track, int source, int output, int destination, int input) override;
    /** The fields of zone groups, zones and samples; false for other kinds. */
    bool SetTypedField (int track, int instance, int field, const ParameterTarget::TypedValueBlock& value) override;
    void UpdateAssignmentsOfInstance (int track, int instance) override;
    void UpdateAssignmentsOfConnection (int track, uint32_t connectionWord) override;
    bool ResetToGenerator (int track, int generator) override;
    void ReleaseTrackSamples (int track) override { samples.ReleaseTrackSamples (track); }
    void LoadTrackSamples (int track) override { samples.LoadTrackSamples (track); }

    // VXDKitSnapshotSource (tracks 0 to 15): the global records, a program's
    // blob and the sample-path list, as they are stored.
    /** Bounds of a global-records snapshot read back. */
    static constexpr int maxSnapshotRecordWords = VXDKitSnapshotStore::maxSnapshotRecordWords;
    bool WriteGlobalRecords (juce::OutputStream& stream) override;
    bool ReadGlobalRecords (juce::InputStream& stream) override;
    bool WriteTrackProgram (int track, juce::OutputStream& stream) override;
    bool ReadTrackProgram (int track, juce::InputStream& stream) override;
    bool WriteSamplePaths (int track, juce::OutputStream& stream) override;
    bool ReadSamplePaths (int track, juce::InputStream& stream) override;

    /** The instance's stream server client, set by the GUI event manager. */
    void SetStreamClient (int client) noexcept { samples.SetStreamClient (client); }
    int GetStreamClient() const noexcept { return samples.GetStreamClient(); }

private:
    juce::String CreateParameterXml();

    VXDParameterHandler& parameterHandler;
    std::unique_ptr<VXDProjectPreset> project;
    VXDProjectSamples::Programs programs;
    VXDProjectSamples samples;
    DataPartUpgrade upgrade;
    VXDDataPartReader reader;
    VXDKitSnapshotStore snapshots;
    int currentTrack = 1;
    ZlibPieceCache pieces;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "TrackProgramBuilder.h"

#include "VXD/storage/VXDKitSnapshotSource.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include <vector>

namespace NORVELL_VEXEL
{
class VXDGlobalModuleRecords;

/** The programs of the current project while projects do not store their
    own: the factory kit's sixteen programs, kept and edited in memory, and
    the project's global records (owned by the chunk manager). Snapshots
    carry a program as its records and its connection table, and the global
    records as they are; there are no sample paths yet. Message thread. */
class FactoryKitPrograms : public VXDTrackProgramAccess, public VXDKitSnapshotSource
{
public:
    static constexpr int trackCount = 16;
    /** Bounds of a program snapshot read back. */
    static constexpr int maxSnapshotRecords = 64;
    static constexpr int maxSnapshotRecordWords = 4096;

    explicit FactoryKitPrograms (VXDGlobalModuleRecords& globalRecords);
    ~FactoryKitPrograms() override;

    /** The program of track 1 to 16; null for others. */
    TrackProgramBuilder* GetProgram (int track) noexcept;
    /** Track 1 to 16 plays this program from now on; others are ignored. */
    void ReplaceProgram (int track, TrackProgramBuilder program);

    // VXDTrackProgramAccess
    int16_t* GetRecord (int track, int instance, int& lengthWords) override;
    ConnectionManager* GetConnections (int track) override;
    int AddModule (int track, int instance) override;
    int RemoveModule (int track, int instance) override;
    int AddConnection (int track, int source, int output, int destination, int input, int amount) override;
    int RemoveConnection (int track, int source, int output, int destination, int input) override;
    /** The factory programs hold no typed fields. */
    bool SetTypedField (int, int, int, const ParameterTarget::TypedValueBlock&) override { return false; }
    // The factory programs have no assignable parameters.
    void UpdateAssignmentsOfInstance (int, int) override {}
    void UpdateAssignmentsOfConnection (int, uint32_t) override {}
    /** There are no generator templates yet: false, the program unchanged. */
    bool ResetToGenerator (int, int) override { return false; }
    // The factory programs play no samples.
    void ReleaseTrackSamples (int) override {}
    void LoadTrackSamples (int) override {}

    // VXDKitSnapshotSource (tracks 0 to 15)
    bool WriteGlobalRecords (juce::OutputStream& stream) override;
    bool ReadGlobalRecords (juce::InputStream& stream) override;
    bool WriteTrackProgram (int track, juce::OutputStream& stream) override;
    bool ReadTrackProgram (int track, juce::InputStream& stream) override;
    bool WriteSamplePaths (int track, juce::OutputStream& stream) override;
    bool ReadSamplePaths (int track, juce::InputStream& stream) override;

private:
    VXDGlobalModuleRecords& globals;
    std::vector<TrackProgramBuilder> programs;
};

} // namespace NORVELL_VEXEL

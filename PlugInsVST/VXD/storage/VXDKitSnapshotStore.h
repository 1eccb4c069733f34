#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXDProjectPreset.h"
#include "VXDProjectSamples.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDProgramPreset;

/** What the undo snapshots take of the instance's sound data and put back
    (tracks 0 to 15): the project's global records, a track's program blob
    and its sample-path list, as they are stored. What is read back is read
    and checked whole before it replaces anything. */
class VXDKitSnapshotStore
{
public:
    static constexpr int programCount = ParameterIds::trackCount;
    /** Bounds of a global-records snapshot read back. */
    static constexpr int maxSnapshotRecordWords = 4096;

    VXDKitSnapshotStore (VXDProjectPreset& projectPreset, VXDProjectSamples::Programs& trackPrograms, VXDProjectSamples& projectSamples) noexcept
        : project (projectPreset), programs (trackPrograms), samples (projectSamples)
    {
    }

    bool WriteGlobalRecords (juce::OutputStream& stream);
    bool ReadGlobalRecords (juce::InputStream& stream);
    bool WriteTrackProgram (int track, juce::OutputStream& stream);
    bool ReadTrackProgram (int track, juce::InputStream& stream);
    bool WriteSamplePaths (int track, juce::OutputStream& stream);
    bool ReadSamplePaths (int track, juce::InputStream& stream);

private:
    VXDProgramPreset* ProgramAt (int track) const noexcept;

    VXDProjectPreset& project;
    VXDProjectSamples::Programs& programs;
    VXDProjectSamples& samples;
};

} // namespace NORVELL_VEXEL

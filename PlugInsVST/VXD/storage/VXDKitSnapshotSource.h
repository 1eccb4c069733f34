#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the undo snapshots of kit and instrument loads take from the current
    project and give back, each as a stream in its stored form: the project's
    global records, one track's program and one track's sample paths (tracks
    0 to 15). Readers restore exactly what the writer wrote and return false,
    changing nothing, on bytes they cannot read. The owner of the project's
    programs implements it. Message thread and loader threads. */
class VXDKitSnapshotSource
{
public:
    virtual ~VXDKitSnapshotSource() = default;

    virtual bool WriteGlobalRecords (juce::OutputStream& stream) = 0;
    virtual bool ReadGlobalRecords (juce::InputStream& stream) = 0;
    virtual bool WriteTrackProgram (int track, juce::OutputStream& stream) = 0;
    virtual bool ReadTrackProgram (int track, juce::InputStream& stream) = 0;
    virtual bool WriteSamplePaths (int track, juce::OutputStream& stream) = 0;
    virtual bool ReadSamplePaths (int track, juce::InputStream& stream) = 0;
};

} // namespace NORVELL_VEXEL

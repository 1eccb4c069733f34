#pragma once

#include "VXD/parameters/ParameterId.h"
#include "SamplePathList.h"
#include "SamplePathMap.h"
#include "VariantValue.h"

#include "VXD/streaming/SampleFileFormat.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdio>
#include <memory>

namespace NORVELL_VEXEL
{
class VXDParameterHandler;
class VXDProgramPreset;

/** The sample files of the sixteen track programs of one instance: the two
    sample maps of each program (one active), the "SPth" list they are stored
    in, the dialogs that find missing files again, opening the files for the
    engine at its rate, and the sample-instrument structure of a program
    (groups, zones and samples, and their fields).

    A track's samples are replaced without a gap: the new paths go into the
    map not in use, which becomes active; the new files are opened; the
    engine takes the program that plays them; then the previous set is
    released. Tracks are 1 to 16 unless an operation says otherwise.

    Message thread and loader threads; the dialogs run on the message thread
    only (from a loader they are posted to it). */
class VXDProjectSamples
{
public:
    using Programs = std::array<std::unique_ptr<VXDProgramPreset>, 16>;

    static constexpr int trackCount = ParameterIds::trackCount;
    // The missing-file alert's buttons.
    static constexpr int locateAnswer = 1;
    static constexpr int skipAnswer = 2;
    static constexpr int skipAllAnswer = 3;
    static constexpr const char* sampleFilePatterns = "*.wav;*.aif;*.aiff";

    VXDProjectSamples (Programs& programs, VXDParameterHandler& handler);

    void SetStreamClient (int client) noexcept { streamClient = client; }
    int GetStreamClient() const noexcept { return streamClient; }

    /** The active map of a track; an empty one for tracks outside 1 to 16. */
    SamplePathMap& GetTrackSampleMap (int track) noexcept;

    // Paths.
    /** The list of every track's active map, relative paths made relative
        to `projectFolder`: 0, or -1 when it could not be built or written. */
    int WriteSamplePaths (juce::OutputStream& stream, const juce::File& projectFolder);
    /** A list read whole goes into the sixteen tracks: each track's sample
        set is switched, and a slot with entries replaces the new active map
        of the track it names (a slot without entries leaves the map as it
        is). With `recover`, a file that does not exist is asked about:
        located again, skipped, or every later one of this list skipped too. */
    void ApplySamplePaths (const SamplePathList::Slots& slots, const juce::File& projectFolder, bool recover);
    /** Tells the user which sample entries of a list read were damaged and
        left out (of every slot, or of slot `onlySlot` alone when it is 0 or
        more); nothing when none was. */
    void TellEntriesLeftOut (const SamplePathList::Slots& slots, int onlySlot);
    /** One slot into track index 0 to 15, whatever track the slot names (a
        slot without entries leaves the map as it is, unless its entries
        were damaged: the track then has none); no existence check and no
        dialog. */
    void ApplySlot (const SamplePathList::Slot& slot, int targetTrackIndex, const juce::File& projectFolder);
    /** The built-in default project's paths: every track's set switched and emptied. */
    void ClearSamplePaths();
    /** The list at the stream's position into every track, with recovery: 0, or -1 (nothing applied). */
    int ReadSamplePathsWithRecovery (juce::InputStream& stream, const juce::File& projectFolder);
    /** Only slot `sourceSlot` of the list at the stream's position into track index `targetTrackIndex`: 0 or -1. */
    int ReadSamplePaths (juce::InputStream& stream, int sourceSlot, int targetTrackIndex, const juce::File& projectFolder);
    /** The folder the track's paths were last read against (where its project lies). */
    juce::File GetTrackProjectFolder (int track) const;

    // Sets.
    /** Makes the other map active, once the track's samples have been loaded. */
    void SwitchTrackSampleSet (int track) noexcept;
    void SwitchAllSampleSets() noexcept;
    /** Opens every file of the active map not opened yet and registers it
        with the stream server; each Sample record gets its sample object,
        and a Sample whose file could not be opened gets none. 0, or -1 when
        some file could not be opened: that file's sample alone is lost, the
        others are opened. */
    int LoadTrackSamples (int track);
    /** A program read from stored bytes: the sample objects its Sample
        records name were another process's (other samples, now), so each
        gets none until its file is opened. */
    void ForgetStoredHandles (int track);
    /** Releases the samples of the map not in use and empties it; 0. */
    int ReleaseTrackSamples (int track);

    /** Opens a sample file read-only for the engine's rate: the file itself
        at that rate, else its resampled copy (made first when missing; beside
        the sample only when it lies in its project's folder, else in our
        cache folder). The file is rewound; the caller owns it. 0, or -1 with
        a warning on the message thread. */
    int OpenSampleFile (const juce::String& path, const juce::File& projectFolder, std::FILE*& file,
                        StreamingService::SampleFileFormat& format);
    /** One line per entry of the active map on the standard output. */
    void DumpSamplePaths (int track) const;

    // The sample-instrument structure. Each gives the new member's instance
    // in the parent's slot, or -1 when nothing is free or the parent is none.
    int AllocateZoneGroup (int track, int instrumentInstance, int slot);
    int AllocateSampleZone (int track, int groupInstance, int slot);
    int AllocateSample (int track, int zoneInstance, int slot);

    /** One field of a member's record (track index 0 to 15): the group's 1,
        2 and 13 to 76, the zone's 2 to 9, 11 to 45 and 47 to 82, the
        sample's 1 to 10. 0, or -1 for another field, a record that is none
        of that kind or a value that does not convert. */
    int SetZoneGroupField (int trackIndex, int instance, int field, const VariantValue& value);
    int SetSampleZoneField (int trackIndex, int instance, int field, const VariantValue& value);
    int SetSampleField (int trackIndex, int instance, int field, const VariantValue& value);
    /** A field of a member's record as a number (floats and integers); false when it has none. */
    bool GetField (int trackIndex, int instance, int field, double& value) const;

private:
    VXDProgramPreset* Program (int track) const noexcept;
    int SetField (int trackIndex, int instance, int kind, int field, const VariantValue& value);
    /** Asks about a missing file; true when the entry now names one that exists. */
    bool Recover (SamplePathEntry& entry, const juce::File& projectFolder, bool& skipAll);

    Programs& programs;
    VXDParameterHandler& parameterHandler;
    int streamClient = -1;
    std::array<juce::File, trackCount> trackFolders;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "VXD/parameters/PadNote.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
class MidiExportHost;
struct Pattern;

/** Writes a pattern as a Standard MIDI File of 480 ticks per quarter note:
    the trigs as notes 60 + track on channel 10, one step long, and the
    automation lanes that have a MIDI controller assigned as controller
    events at each sub-step. */
class MidiPatternExporter
{
public:
    static constexpr int ticksPerQuarter = 480;
    static constexpr int channel = 10;
    static constexpr int firstNote = PadNote::first;
    static constexpr int allTracks = -1;

    /** The events of `track` (0 to 15, or -1 for all 16) in tick order. */
    static juce::MidiMessageSequence MakeSequence (MidiExportHost& host, int track, const Pattern& pattern);

    /** Writes the file at `path`: an empty path is "VXDExport.mid" in the
        host's export folder, and ".mid" is added when the path lacks it. The
        file is written whole beside the target and then moved over it, so a
        failed export leaves an existing file as it was. False on failure. */
    static bool ExportPatternsToMidiFile (MidiExportHost& host, int track, const juce::String& path, const Pattern& pattern,
                                          juce::File* written = nullptr);

    /** The file an export to `path` writes. */
    static juce::File TargetFile (MidiExportHost& host, const juce::String& path);
};

} // namespace NORVELL_VEXEL

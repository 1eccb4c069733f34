#pragma once

#include "VXD/parameters/ParameterId.h"
#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The drum maps that relate the 16 tracks to MIDI note numbers: 0 the own
    map (notes 60 to 75 in track order), 1 General MIDI, 2 the layout of the
    Addictive Drums instrument. Tracks are zero-based here unless a name says
    otherwise. */
class MidiDrumMaps
{
public:
    static constexpr int ownMap = 0;
    static constexpr int generalMidiMap = 1;
    static constexpr int addictiveMap = 2;
    static constexpr int mapCount = 3;
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int noTrack = -1;

    /** The zero-based track the map gives the note, -1 outside its range or for another map. */
    static int MappedTrack (int note, int mapType) noexcept;

    /** The track an imported note goes to: the track already holding it, else
        its mapped track when free, else a free track of its group, else any
        free track (5 to 15 first). The chosen track remembers the note in
        `trackNotes` (-1 = free); -1 when every track is taken. */
    static int FindTrackForImportedNote (int note, int trackNotes[trackCount], int mapType) noexcept;

    /** For `track` 1 to 16: the lowest note of the map that goes to it and is
        not in `usedNotes`, else the highest unused note from the map's top
        down; -1 when none is left or for another map type. */
    static int FindFreeNoteForTrack (int track, const int usedNotes[trackCount], int mapType) noexcept;

    static juce::StringArray ImportDrumMapNames();
    static juce::StringArray ExportDrumMapNames();
};

} // namespace NORVELL_VEXEL

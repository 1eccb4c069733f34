/*
 * Relates tracks to MIDI note numbers in both directions. Constant tables hold one-based track
 * numbers, and MappedTrack turns an entry into the zero-based track that both searches work with.
 * On import the caller's trackNotes array carries the state: a new note claims a track in it, so
 * the result depends on the order in which notes arrive. The export search only reads usedNotes,
 * so the caller has to enter a returned note there itself to keep the next call from returning it
 * again.
 */
#include "MidiDrumMaps.h"

#include <array>
#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
struct MapRange
{
    int first, last;
    const int* tracks; // one-based, indexed by note - first
};

// One-based tracks, from the map's first note on.
constexpr int generalMidiTracks[] = {
    1, 1, 10, 2, 9, 2, 7, 3, 5, 3, 7, 4, 7, 6, 8, 5, 11, 12, 11, 11, 12, 11, 12, 15, 11, // 35-59
    13, 13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14,                                     // 60-71
    13, 13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14                                      // 72-83
};
// Range gives the bounds as plain numbers, so a table with fewer than these 49 entries would let
// MappedTrack read past its end.
static_assert (std::size (generalMidiTracks) == 83 - 35 + 1);

constexpr int addictiveTracks[] = {
    1, 2, 2, 2, 2, 2, 10, 11, 2, 10, 8, 12,  // 36-47
    3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 12, 4,     // 48-59
    11, 11, 12, 12, 12, 7, 7, 7, 6, 6, 6, 5, // 60-71
    5, 13, 13, 10, 13, 8, 14, 8, 14, 8, 14, 14 // 72-83
};
static_assert (std::size (addictiveTracks) == 83 - 36 + 1);

constexpr int ownTracks[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

bool Range (int mapType, MapRange& range) noexcept
{
    switch (mapType)
    {
        case MidiDrumMaps::ownMap: range = { 60, 75, ownTracks }; return true;
        case MidiDrumMaps::generalMidiMap: range = { 35, 83, generalMidiTracks }; return true;
        case MidiDrumMaps::addictiveMap: range = { 36, 83, addictiveTracks }; return true;
        default: return false;
    }
}

// The order lists zero-based tracks, and a negative entry in trackNotes marks a free one.
int FirstFree (const int trackNotes[], std::initializer_list<int> order) noexcept
{
    for (const int t : order)
        if (trackNotes[t] < 0)
            return t;
    return MidiDrumMaps::noTrack;
}

int AnyFree (const int trackNotes[]) noexcept
{
    return FirstFree (trackNotes, { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4 });
}

bool IsUsed (int note, const int usedNotes[]) noexcept
{
    for (int i = 0; i < MidiDrumMaps::trackCount; ++i)
        if (usedNotes[i] == note)
            return true;
    return false;
}
} // namespace

int MidiDrumMaps::MappedTrack (int note, int mapType) noexcept
{
    MapRange range {};
    if (! Range (mapType, range) || note < range.first || note > range.last)
        return noTrack;
    return range.tracks[note - range.first] - 1;
}

int MidiDrumMaps::FindTrackForImportedNote (int note, int trackNotes[trackCount], int mapType) noexcept
{
    // A repeated note ends here, before anything is claimed, so it takes up one track however
    // often it occurs.
    for (int t = 0; t < trackCount; ++t)
        if (trackNotes[t] == note)
            return t;

    int chosen = noTrack;
    const int mapped = MappedTrack (note, mapType);
    if (mapped >= 0)
    {
        if (trackNotes[mapped] < 0)
            chosen = mapped;
        else
            switch (mapped)
            {
                // The cases are zero-based, one below the table's numbers. In General MIDI notes
                // 42 and 44 both map to 2; when 42 holds that track, 44 goes to 11 if it is free.
                case 2: case 3: case 7: case 10: case 11:
                    chosen = FirstFree (trackNotes, { 11, 10, 7, 14, 15 });
                    break;
                case 4: case 5: case 6: case 12: case 13:
                    chosen = FirstFree (trackNotes, { 12, 13, 6, 5, 4, 14, 15 });
                    break;
                // The remaining tracks have no group. General MIDI notes 35 and 36 both map to 0,
                // so the second one takes the AnyFree order, which starts at 5.
                default:
                    break;
            }
    }
    // A group with no free track left falls back to any free track.
    if (chosen < 0)
        chosen = AnyFree (trackNotes);
    if (chosen >= 0)
        trackNotes[chosen] = note;
    return chosen;
}

int MidiDrumMaps::FindFreeNoteForTrack (int track, const int usedNotes[trackCount], int mapType) noexcept
{
    int first = 0, last = 0, top = 0;
    switch (mapType)
    {
        case ownMap: first = 60; last = 75; top = 76; break;
        case generalMidiMap: first = 35; last = 82; top = 83; break;
        case addictiveMap: first = 36; last = 82; top = 83; break;
        default: return -1;
    }
    for (int note = first; note <= last; ++note)
        if (MappedTrack (note, mapType) == track - 1 && ! IsUsed (note, usedNotes))
            return note;
    // Reached when the map has no unused note for the track. In the own map with note 60 used,
    // track 1 gets 76, one above the map's last note.
    for (int note = top; note >= 0; --note)
        if (! IsUsed (note, usedNotes))
            return note;
    return -1;
}

juce::StringArray MidiDrumMaps::ImportDrumMapNames()
{
    return { "Vexel", "General Midi", "Addictive" };
}

juce::StringArray MidiDrumMaps::ExportDrumMapNames()
{
    return { "Custom", "Vexel", "General Midi" };
}

} // namespace NORVELL_VEXEL

#pragma once

#include <array>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellMidiManager;

/** What a MIDI map preset makes of the MIDI learn tables: a note for each of
    the 16 pads, each pad the first free note its drum map gives it (else the
    highest free note from the map's top down), and the fixed assignment of
    all 128 controller numbers to eight per-track parameters. */
class MidiMapAssignment
{
public:
    static constexpr int padCount = 16;
    static constexpr int noNote = -1;

    /** The notes of pads 1 to 16 under `map` (0 own, 1 General MIDI, 2 the
        third map); all -1 for another map. */
    static std::array<int, padCount> PadNotes (int map);
    /** Controller number and parameter id, in the order they are assigned:
        for each track t, t -> 39 + t, 16 + t -> 57 + t, ... 112 + t -> 319 + t. */
    static std::vector<std::pair<int, int>> ControllerAssignments();

    /** Maps the pads' notes (each replacing its target's note) and then the controllers. */
    static void ApplyMap (NorvellMidiManager& manager, int map);
    /** Maps every controller number to its track parameter, replacing what it drove. */
    static void MapControllersToTrackParameters (NorvellMidiManager& manager);
};

} // namespace NORVELL_VEXEL

/*
 * Computes pad notes and controller assignments as plain data, then writes them into the MIDI
 * manager. ApplyMap does the pads first and the controllers second; the controller part does not
 * depend on the map.
 */
#include "MidiMapAssignment.h"

#include "VXD/commands/MidiDrumMaps.h"
#include "VXD/parameters/ParameterId.h"
#include "controller/NorvellMidiManager.h"

namespace NORVELL_VEXEL
{
namespace
{
/** The parameter bases the eight controller blocks of a track drive. */
constexpr int controllerBlockTargets[] = {
    ParameterIds::channelVolume, ParameterIds::trackPan,    ParameterIds::assignableKnob1,
    ParameterIds::assignableKnob1 + 16, ParameterIds::assignableKnob1 + 32, ParameterIds::assignableKnob4,
    ParameterIds::assignableKnob4 + 16, ParameterIds::assignableKnob4 + 32,
};
constexpr int tracks = ParameterIds::trackCount;
} // namespace

std::array<int, MidiMapAssignment::padCount> MidiMapAssignment::PadNotes (int map)
{
    std::array<int, padCount> notes;
    notes.fill (noNote);
    // Pads are served in ascending order and each search receives the notes chosen so far, so
    // changing the order can change the result. Entries not yet filled hold noNote.
    for (int pad = 1; pad <= padCount; ++pad)
        notes[(size_t) pad - 1] = MidiDrumMaps::FindFreeNoteForTrack (pad, notes.data(), map);
    return notes;
}

std::vector<std::pair<int, int>> MidiMapAssignment::ControllerAssignments()
{
    std::vector<std::pair<int, int>> assignments;
    for (int t = 0; t < tracks; ++t)
        for (int block = 0; block < (int) std::size (controllerBlockTargets); ++block)
            assignments.emplace_back (block * tracks + t, controllerBlockTargets[block] + t);
    return assignments;
}

void MidiMapAssignment::ApplyMap (NorvellMidiManager& manager, int map)
{
    const auto notes = PadNotes (map);
    // Pads without a note are skipped and keep their present mapping.
    for (int pad = 0; pad < padCount; ++pad)
        if (notes[(size_t) pad] != noNote)
            manager.MapNoteToTarget (notes[(size_t) pad], ParameterIds::pad + pad);
    MapControllersToTrackParameters (manager);
}

void MidiMapAssignment::MapControllersToTrackParameters (NorvellMidiManager& manager)
{
    for (const auto& [controller, parameter] : ControllerAssignments())
        manager.MapControllerToParameter (controller, parameter);
}

} // namespace NORVELL_VEXEL

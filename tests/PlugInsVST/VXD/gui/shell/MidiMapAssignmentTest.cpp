/*
 * Checks which MIDI notes the 16 pads get and which controllers drive which parameters. The
 * expected pad notes are worked out again from MidiDrumMaps, the controller table is compared at
 * chosen entries, and the remaining checks apply the assignments to a NorvellMidiManager and look
 * them up by target.
 */
#include "VXD/gui/shell/MidiMapAssignment.h"

#include "VXD/commands/MidiDrumMaps.h"
#include "controller/NorvellMidiManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace NORVELL_VEXEL;

TEST (MidiMapAssignment, EachPadTakesTheFirstFreeNoteItsMapGivesIt)
{
    using Notes = std::array<int, 16>;
    // The own map plays notes 60 to 75 in pad order.
    EXPECT_EQ (MidiMapAssignment::PadNotes (0), (Notes { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75 }));
    const struct
    {
        int map, first, last, top;
    } maps[] = { { 0, 60, 75, 76 }, { 1, 35, 82, 83 }, { 2, 36, 82, 83 } };
    for (const auto& m : maps)
    {
        const auto notes = MidiMapAssignment::PadNotes (m.map);
        std::set<int> taken;
        for (int pad = 0; pad < 16; ++pad)
        {
            // The map's first note for this pad that no earlier pad took, else
            // the highest free note counting down from the map's top.
            int expected = -1;
            for (int note = m.first; note <= m.last && expected < 0; ++note)
                if (MidiDrumMaps::MappedTrack (note, m.map) == pad && taken.count (note) == 0)
                    expected = note;
            for (int note = m.top; note >= 0 && expected < 0; --note)
                if (taken.count (note) == 0)
                    expected = note;
            EXPECT_EQ (notes[(size_t) pad], expected) << "map " << m.map << " pad " << pad + 1;
            taken.insert (notes[(size_t) pad]);
        }
        EXPECT_EQ (taken.size(), 16u) << "map " << m.map << ": no note twice";
    }
    // Map 3 lies outside the three maps above and must give -1 for every pad.
    Notes none;
    none.fill (-1);
    EXPECT_EQ (MidiMapAssignment::PadNotes (3), none);
}

TEST (MidiMapAssignment, All128ControllersDriveTheTrackParameters)
{
    const auto table = MidiMapAssignment::ControllerAssignments();
    ASSERT_EQ (table.size(), 128u);
    // The first eight entries step through the controllers in sixteens. The table's last entry
    // lies 15 above the eighth in both numbers: 112 + 15 = 127 and 319 + 15 = 334.
    const std::pair<int, int> firstTrack[] = { { 0, 39 }, { 16, 57 }, { 32, 143 }, { 48, 159 },
                                               { 64, 175 }, { 80, 287 }, { 96, 303 }, { 112, 319 } };
    for (size_t i = 0; i < std::size (firstTrack); ++i)
        EXPECT_EQ (table[i], firstTrack[i]);
    EXPECT_EQ (table.back(), (std::pair<int, int> { 127, 334 }));
    std::set<int> controllers;
    for (const auto& [controller, parameter] : table)
        controllers.insert (controller);
    // With 128 entries and 128 different controllers, none can appear twice.
    EXPECT_EQ (controllers.size(), 128u);

    NorvellMidiManager manager;
    // Planted beforehand to show that the assignment replaces a controller's old parameter.
    manager.MapControllerToParameter (0, 5000);
    MidiMapAssignment::MapControllersToTrackParameters (manager);
    EXPECT_EQ (manager.FindController (39), 0) << "controller 0 drives parameter 39";
    EXPECT_EQ (manager.FindController (334), 127) << "controller 127 drives parameter 334";
    EXPECT_EQ (manager.FindController (5000), -1) << "controller 0's old parameter is replaced";
}

TEST (MidiMapAssignment, ApplyingAMapReplacesThePadsNotes)
{
    NorvellMidiManager manager;
    // Targets 3040 and 3047 belong to the first and eighth pad, so after map 0 they must give
    // notes 60 and 67 instead of 36 and 40.
    manager.MapNoteToTarget (36, 3040);
    manager.MapNoteToTarget (40, 3047);
    MidiMapAssignment::ApplyMap (manager, 0);
    for (int pad = 0; pad < 16; ++pad)
        EXPECT_EQ (manager.FindNote (3040 + pad), 60 + pad);
    // ApplyMap sets the controllers as well as the notes: the table gives parameter 57 to
    // controller 16.
    EXPECT_EQ (manager.FindController (57), 16);
}

/*
 * Tests the conversion between drum patterns and MIDI files in both directions, along with the
 * maps between notes and tracks. The export tests fill a pattern, let a fake host supply
 * controller numbers and the folder, and compare the resulting events or the file read back. The
 * import tests mostly feed hand-built bytes to an importer and check the pattern's steps,
 * resolution and length. The expected numbers rest on one scale: resolution 5 means four steps to
 * a quarter, and a shift of 128 lies on the grid.
 */
#include "MidiFileFixtures.h"

#include "VXD/commands/MidiDrumMaps.h"
#include "VXD/commands/MidiExportHost.h"
#include "VXD/commands/MidiPatternExporter.h"
#include "VXD/commands/MidiPatternImporter.h"
#include "VXD/formats/Pattern.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace NORVELL_VEXEL;
using vexel_test::MidiFileBytes;

namespace
{
// The tests rely on a reset step having velocity 0, which means no note, and on the default header
// giving 16 steps of a sixteenth each.
std::unique_ptr<Pattern> EmptyPattern()
{
    auto pattern = std::make_unique<Pattern>();
    for (auto& track : pattern->steps)
        for (auto& step : track)
            step.Reset();
    pattern->header.SetDefaults();
    return pattern;
}

class FakeExportHost : public MidiExportHost
{
public:
    // Answers -1 for a parameter without a controller; checking count first keeps operator[] from
    // inserting an entry.
    int GetControllerForParameter (int id) override { return controllers.count (id) != 0 ? controllers[id] : -1; }
    juce::File GetExportFolder() override { return folder; }
    std::map<int, int> controllers;
    juce::File folder;
};

struct Event
{
    int tick;
    int status, data1, data2;
    bool operator== (const Event&) const = default;
};

// Meta events such as the time signature are left out, so the lists hold just notes and
// controllers. Times are rounded because JUCE keeps them as doubles, and a two-byte message gets 0
// as data2.
std::vector<Event> ChannelEvents (const juce::MidiMessageSequence& sequence)
{
    std::vector<Event> out;
    for (const auto* e : sequence)
    {
        const auto& m = e->message;
        if (m.isMetaEvent())
            continue;
        out.push_back ({ juce::roundToInt (m.getTimeStamp()), m.getRawData()[0], m.getRawData()[1], m.getRawDataSize() > 2 ? m.getRawData()[2] : 0 });
    }
    return out;
}

// Times stay in ticks, as nothing converts them to seconds. The stream closes on return, which
// leaves the file free for a later export to replace.
juce::MidiFile ReadBack (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    EXPECT_TRUE (in.openedOk() && midi.readFrom (in));
    return midi;
}

bool ImportBytes (MidiPatternImporter& importer, Pattern& pattern, const std::vector<uint8_t>& bytes, int map = MidiDrumMaps::ownMap)
{
    // The stream reads `bytes` in place without copying (the false), so the vector has to outlive
    // it, as it does here.
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    return importer.Import (pattern, in, map);
}

class MidiPatternFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File (vexel_test::FreshTestFolder().string());
        // Only the path is formed here; the export to the default name has to succeed without the
        // test creating this folder.
        host.folder = folder.getChildFile ("exports");
    }
    juce::File folder;
    FakeExportHost host;
};
} // namespace

//==============================================================================
TEST (MidiDrumMapsTest, ImportedNotesFindTheirTracks)
{
    struct Case
    {
        const char* name;
        int map;
        std::vector<int> notes; // imported in order
        std::vector<int> tracks; // zero-based, -1 dropped
    };
    const Case cases[] = {
        { "own map ends", MidiDrumMaps::ownMap, { 60, 75 }, { 0, 15 } },
        { "outside the own map: first free of 5..15", MidiDrumMaps::ownMap, { 76, 30 }, { 5, 6 } },
        { "a note keeps its track", MidiDrumMaps::ownMap, { 61, 61 }, { 1, 1 } },
        { "general midi hi-hats share a group", MidiDrumMaps::generalMidiMap, { 42, 44, 46 }, { 2, 11, 3 } },
        { "general midi toms go to the tom group", MidiDrumMaps::generalMidiMap, { 43, 58, 50 }, { 4, 14, 12 } },
        { "addictive kick and snare", MidiDrumMaps::addictiveMap, { 36, 38, 37 }, { 0, 1, 5 } },
        { "an unknown map places notes anywhere", 7, { 60 }, { 5 } },
    };
    for (const auto& c : cases)
    {
        int trackNotes[16];
        // -1 marks a track without a note. The lookup records the notes it places in this table,
        // which is why 30 lands on track 6 after 76 has taken track 5.
        std::fill (std::begin (trackNotes), std::end (trackNotes), -1);
        std::vector<int> got;
        for (int note : c.notes)
            got.push_back (MidiDrumMaps::FindTrackForImportedNote (note, trackNotes, c.map));
        EXPECT_EQ (got, c.tracks) << c.name;
    }

    // No entry is 60 and none is free, so even a note of the own map has nowhere to go.
    int full[16];
    for (int t = 0; t < 16; ++t)
        full[t] = 100 + t;
    EXPECT_EQ (MidiDrumMaps::FindTrackForImportedNote (60, full, MidiDrumMaps::ownMap), -1) << "all 16 tracks taken";
}

TEST (MidiDrumMapsTest, FreeNotesForATrack)
{
    // Track numbers count from 1 here, whereas the import lookup returns them from 0. `none` is
    // const, so the function cannot record its answers in the table, and the test marks notes as
    // used itself.
    const int none[16] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    int used[16];
    std::copy (std::begin (none), std::end (none), used);
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (1, used, MidiDrumMaps::ownMap), 60);
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (16, used, MidiDrumMaps::ownMap), 75);
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (1, used, MidiDrumMaps::generalMidiMap), 35);
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (3, used, MidiDrumMaps::addictiveMap), 48);
    used[0] = 35;
    used[1] = 36;
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (1, used, MidiDrumMaps::generalMidiMap), 83)
        << "both notes of track 1 used: the highest free note from 83 down";
    used[2] = 83;
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (1, used, MidiDrumMaps::generalMidiMap), 82);
    EXPECT_EQ (MidiDrumMaps::FindFreeNoteForTrack (1, none, 3), -1) << "another map type";
    EXPECT_EQ (MidiDrumMaps::ImportDrumMapNames(), juce::StringArray ({ "Vexel", "General Midi", "Addictive" }));
    EXPECT_EQ (MidiDrumMaps::ExportDrumMapNames(), juce::StringArray ({ "Custom", "Vexel", "General Midi" }));
}

//==============================================================================
TEST_F (MidiPatternFileTest, TrigsBecomeNotesAndMappedLanesControllers)
{
    auto pattern = EmptyPattern();
    pattern->steps[0][3].velocity = 100;
    pattern->steps[0][3].shift = 192; // 64 after the grid
    pattern->steps[1][0].velocity = 90;
    pattern->steps[1][0].shift = 0; // before the first step: held at tick 0
    pattern->steps[1][1].velocity = 80;
    pattern->steps[2][20].velocity = 70; // past the length of 16: not exported
    PatternStep& automated = pattern->steps[1][1];
    automated.SetLaneMask (uint64_t (1) << PatternStep::volumeLane | uint64_t (1) << PatternStep::panLane);
    automated.SetValue (PatternStep::volumeLane, 0, 1.0f);
    // Value 2 of a lane comes out 60 ticks into the step, at tick 180, and 0.5 x 127 = 63.5 is cut
    // to 63.
    automated.SetValue (PatternStep::volumeLane, 2, 0.5f);
    automated.SetValue (PatternStep::panLane, 0, 0.25f); // the pan lane has no controller
    host.controllers[VXDAutomationLanes::GetLaneParameterId (PatternStep::volumeLane, 1)] = 7;

    const auto sequence = MidiPatternExporter::MakeSequence (host, MidiPatternExporter::allTracks, *pattern);
    // Steps are 120 ticks apart and a shift moves a note by (shift - 128) / 256 of a step: step 3
    // at 360 plus 64 / 256 x 120 = 30 gives 390. Shift 0 would give -60 and is held at 0. Notes
    // last 120 ticks, and at tick 120 the old note's off comes before the new note's on, or it
    // would cut off the new note of the same pitch.
    const std::vector<Event> expected = {
        { 0, 0x99, 61, 90 },   { 120, 0x89, 61, 0 }, { 120, 0x99, 61, 80 }, { 120, 0xB9, 7, 127 },
        { 180, 0xB9, 7, 63 },  { 240, 0x89, 61, 0 }, { 390, 0x99, 60, 100 }, { 510, 0x89, 60, 0 },
    };
    EXPECT_EQ (ChannelEvents (sequence), expected);
    // ChannelEvents drops meta events, so the leading time signature is checked on the sequence
    // itself.
    EXPECT_TRUE (sequence.getEventPointer (0)->message.isTimeSignatureMetaEvent());

    const auto one = MidiPatternExporter::MakeSequence (host, 0, *pattern);
    EXPECT_EQ (ChannelEvents (one), (std::vector<Event> { { 390, 0x99, 60, 100 }, { 510, 0x89, 60, 0 } })) << "track 0 alone";
}

TEST_F (MidiPatternFileTest, TheFileIsNamedAndReplacedSafely)
{
    auto pattern = EmptyPattern();
    pattern->steps[4][0].velocity = 127;
    juce::File written;

    // An empty path selects the host's folder and the default name; a name without an extension,
    // as further down, gains .mid.
    ASSERT_TRUE (MidiPatternExporter::ExportPatternsToMidiFile (host, -1, {}, *pattern, &written));
    EXPECT_EQ (written, host.folder.getChildFile ("VXDExport.mid"));
    const auto midi = ReadBack (written);
    EXPECT_EQ (midi.getTimeFormat(), 480);
    ASSERT_EQ (midi.getNumTracks(), 1);
    EXPECT_EQ (ChannelEvents (*midi.getTrack (0)), (std::vector<Event> { { 0, 0x99, 64, 127 }, { 120, 0x89, 64, 0 } }));

    const juce::File named = folder.getChildFile ("groove");
    ASSERT_TRUE (MidiPatternExporter::ExportPatternsToMidiFile (host, -1, named.getFullPathName(), *pattern, &written));
    EXPECT_EQ (written, folder.getChildFile ("groove.mid"));
    // With its only trig removed the pattern has no notes, so events left over from the earlier
    // export would show up here.
    pattern->steps[4][0].velocity = 0;
    ASSERT_TRUE (MidiPatternExporter::ExportPatternsToMidiFile (host, -1, written.getFullPathName(), *pattern));
    EXPECT_TRUE (ChannelEvents (*ReadBack (written).getTrack (0)).empty()) << "an existing file is replaced";

    // A folder that cannot be made: the export fails and says so.
    const juce::File blocker = folder.getChildFile ("plain-file");
    // A plain file stands where a folder would be needed, and its content must survive the failed
    // export.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (MidiPatternExporter::ExportPatternsToMidiFile (host, -1, blocker.getChildFile ("x.mid").getFullPathName(), *pattern));
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

TEST_F (MidiPatternFileTest, AnExportedPatternReadsBackWithItsNotes)
{
    auto pattern = EmptyPattern();
    pattern->steps[0][3].velocity = 100;
    pattern->steps[0][3].shift = 192;
    pattern->steps[9][0].velocity = 60;
    pattern->steps[15][15].velocity = 30;
    // Step 15 starts at tick 1800, and shift 100 puts the note 28 / 256 x 120 = 13.125 ticks
    // early. A file holds whole ticks, so the shift read back can be off by one, hence
    // EXPECT_NEAR.
    pattern->steps[15][15].shift = 100;
    juce::File written;
    ASSERT_TRUE (MidiPatternExporter::ExportPatternsToMidiFile (host, -1, folder.getChildFile ("round").getFullPathName(), *pattern, &written));

    const auto midi = ReadBack (written);
    int noteOnTick = -1;
    for (const auto* e : *midi.getTrack (0))
        if (e->message.isNoteOn() && e->message.getNoteNumber() == 60)
            noteOnTick = juce::roundToInt (e->message.getTimeStamp());
    EXPECT_NEAR (noteOnTick, 390, 1);

    auto imported = EmptyPattern();
    MidiPatternImporter importer;
    // Tracks export as note 60 + track, so the own map brings each note back to its track: 69 to
    // track 9 and 75 to track 15.
    ASSERT_TRUE (importer.Import (*imported, written, MidiDrumMaps::ownMap));
    EXPECT_EQ (imported->header.resolution, 5);
    EXPECT_EQ (imported->header.length, 16);
    EXPECT_EQ (imported->steps[0][3].velocity, 100);
    EXPECT_NEAR (imported->steps[0][3].shift, 192, 1);
    EXPECT_EQ (imported->steps[9][0].velocity, 60);
    EXPECT_EQ (imported->steps[9][0].shift, 128);
    EXPECT_EQ (imported->steps[15][15].velocity, 30);
    EXPECT_NEAR (imported->steps[15][15].shift, 100, 1);
    EXPECT_EQ (importer.GetResults().numerator, 4);
    EXPECT_EQ (importer.GetResults().bars, 1);
}

//==============================================================================
TEST_F (MidiPatternFileTest, TheTimeSignatureAndSpacingSetLengthAndResolution)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int resolution, length, numerator, denominator, bars;
    };
    // Returns a pointer so that End can be chained with ->; each note lasts half a beat.
    auto everyBeat = [] (MidiFileBytes& f, int beats, uint32_t beatTicks)
    {
        for (int b = 0; b < beats; ++b)
            f.Note ((uint32_t) b * beatTicks, beatTicks / 2, 60, 100);
        return &f;
    };
    MidiFileBytes oneBar (0, 96);
    oneBar.TimeSignature (0, 4, 2);
    everyBeat (oneBar, 4, 96)->End (384);

    MidiFileBytes fourInAQuarter (0, 96);
    fourInAQuarter.TimeSignature (0, 4, 2);
    for (uint32_t i = 0; i < 4; ++i)
        fourInAQuarter.Note (i * 24, 12, 62, 90);
    fourInAQuarter.End (384);

    // Format 1: a conductor track of tempo and time signature, then the notes.
    MidiFileBytes waltz (1, 480);
    waltz.Track().Tempo (0, 500000).TimeSignature (0, 3, 2).End (0);
    waltz.Track();
    everyBeat (waltz, 6, 480)->End (2880);

    // Denominator power 3 means eighths, so at 240 ticks a quarter a 6/8 bar is 6 x 120 = 720
    // ticks. The end at 1440 makes two bars, or 24 steps of 60 ticks.
    MidiFileBytes sixEight (1, 240);
    sixEight.Track().TimeSignature (0, 6, 3).End (1440);
    sixEight.Track();
    for (uint32_t i = 0; i < 6; ++i)
        sixEight.Note (i * 240, 60, 64, 80);
    sixEight.End (1440);

    // The track ends after 41 quarters, which rounds up to 11 bars of four, or 44 quarters. At
    // four steps each that would take 176 steps; the expected resolution of 1 needs 44.
    MidiFileBytes longLoop (0, 96);
    longLoop.TimeSignature (0, 4, 2).Note (0, 48, 60, 100).Note (96 * 40, 48, 60, 100).End (96 * 40 + 96);

    const Case cases[] = {
        { "one bar of 4/4", oneBar.Bytes(), 5, 16, 4, 4, 1 },
        { "four notes in one quarter: sixteenths hold them", fourInAQuarter.Bytes(), 5, 16, 4, 4, 1 },
        { "two bars of 3/4 after a conductor track", waltz.Bytes(), 5, 24, 3, 4, 2 },
        { "two bars of 6/8", sixEight.Bytes(), 5, 24, 6, 8, 2 },
        { "44 quarters: one step a quarter holds both notes", longLoop.Bytes(), 1, 44, 4, 4, 11 },
    };
    for (const auto& c : cases)
    {
        auto pattern = EmptyPattern();
        MidiPatternImporter importer;
        ASSERT_TRUE (ImportBytes (importer, *pattern, c.bytes)) << c.name << ": " << importer.GetError();
        EXPECT_EQ (pattern->header.resolution, c.resolution) << c.name;
        EXPECT_EQ (pattern->header.length, c.length) << c.name;
        EXPECT_EQ (pattern->header.numerator, c.numerator) << c.name;
        EXPECT_EQ (pattern->header.denominator, c.denominator) << c.name;
        const auto results = importer.GetResults();
        EXPECT_EQ (results.numerator, c.numerator) << c.name;
        EXPECT_EQ (results.denominator, c.denominator) << c.name;
        EXPECT_EQ (results.bars, c.bars) << c.name;
        // Results stay available after the import until Reset sets them back.
        importer.Reset();
        EXPECT_EQ (importer.GetResults().bars, 0);
    }
}

TEST_F (MidiPatternFileTest, AnImportKeepsEveryNoteItsPatternCanHold)
{
    // Grooves of one, two and four bars of 4/4: kick on the quarters, hats on the eighths (a
    // note repeated within a quarter), a snare ghost on a sixteenth; one with a roll of 32nds.
    struct Case
    {
        const char* name;
        int bars;
        bool roll;
        int resolution, length;
    };
    const Case cases[] = {
        { "one bar", 1, false, 5, 16 },
        { "two bars", 2, false, 5, 32 },
        { "four bars", 4, false, 5, 64 },
        { "two bars with a roll of 32nds", 2, true, 7, 64 },
    };
    constexpr uint32_t quarter = 480;
    for (const auto& c : cases)
    {
        MidiFileBytes file (0, (int) quarter);
        file.TimeSignature (0, 4, 2);
        int notes = 0;
        // One bar makes 4 kicks, 8 hats and 2 ghosts, 14 notes. The ghost after eighth 3 falls at
        // 720 + 120 = 840, which is step 7, between two eighths.
        for (uint32_t eighth = 0; eighth < (uint32_t) c.bars * 8; ++eighth)
        {
            const uint32_t t = eighth * quarter / 2;
            // The comma operator puts the count under the same if as the note, so `notes` rises
            // only for notes really added.
            if (eighth % 2 == 0)
                file.Note (t, 60, 60, 110), ++notes;      // kick
            file.Note (t, 60, 63, 80), ++notes;           // closed hat
            if (eighth % 4 == 3)
                file.Note (t + quarter / 4, 60, 61, 40), ++notes; // ghost snare on the next sixteenth
        }
        // Eight notes 60 ticks apart fill the last quarter of bar two. Steps of 120 ticks would
        // have to hold two of them each, so resolution 7, eight steps a quarter, is expected: 8
        // quarters x 8 = 64 steps.
        if (c.roll)
            for (uint32_t k = 0; k < 8; ++k)
                file.Note (7 * quarter + k * quarter / 8, 30, 62, 90), ++notes;
        file.End ((uint32_t) c.bars * 4 * quarter);

        auto pattern = EmptyPattern();
        MidiPatternImporter importer;
        ASSERT_TRUE (ImportBytes (importer, *pattern, file.Bytes())) << c.name;
        EXPECT_EQ (pattern->header.resolution, c.resolution) << c.name;
        EXPECT_EQ (pattern->header.length, c.length) << c.name;
        int trigs = 0;
        // The four pitches go to separate tracks. Two notes sharing one step would count as a
        // single trig, and the sum would fall short of `notes`.
        for (const auto& track : pattern->steps)
            for (const auto& step : track)
                trigs += step.velocity != 0 ? 1 : 0;
        EXPECT_EQ (trigs, notes) << c.name << ": every note has its trig";
        EXPECT_EQ (importer.GetResults().bars, c.bars) << c.name;
    }
}

TEST_F (MidiPatternFileTest, NotesLandOnTheirStepsAndTracks)
{
    // A quarter is 96 ticks and a step 24. The note at 186 lies at 7.75 steps, nearest to step 8,
    // so it is stored there with a shift below 128 rather than on step 7. The one at 102 is 6 / 24
    // of a step late: 128 + 64 = 192.
    MidiFileBytes file (0, 96);
    file.TimeSignature (0, 4, 2)
        .Note (0, 10, 60, 100)       // track 0, step 0
        .Note (96 + 6, 10, 75, 50)     // track 15, a quarter step after step 4
        .Note (2 * 96 - 6, 10, 76, 40) // outside the own map: track 5, a quarter step before step 8
        .End (384);
    auto pattern = EmptyPattern();
    MidiPatternImporter importer;
    ASSERT_TRUE (ImportBytes (importer, *pattern, file.Bytes()));
    EXPECT_EQ (pattern->steps[0][0].velocity, 100);
    EXPECT_EQ (pattern->steps[0][0].shift, 128);
    EXPECT_EQ (pattern->steps[15][4].velocity, 50);
    EXPECT_EQ (pattern->steps[15][4].shift, 192);
    EXPECT_EQ (pattern->steps[5][8].velocity, 40);
    EXPECT_EQ (pattern->steps[5][8].shift, 63) << "0.75 x 255 - 128, truncated";
}

TEST_F (MidiPatternFileTest, NotesBeforeATimeSignatureAndPastTheEndAreHandled)
{
    // No time signature: resolution 5 and 64 steps; a note past 16 quarters is dropped.
    MidiFileBytes file (0, 100);
    // Steps are 25 ticks here: tick 1500 is step 60, while 1650 would be step 66, past the 64.
    file.Note (0, 10, 60, 100).Note (100 * 15, 10, 61, 100).Note (100 * 16 + 50, 10, 62, 100).End (100 * 17);
    auto pattern = EmptyPattern();
    MidiPatternImporter importer;
    ASSERT_TRUE (ImportBytes (importer, *pattern, file.Bytes()));
    EXPECT_EQ (pattern->header.resolution, 5);
    EXPECT_EQ (pattern->header.length, 64);
    EXPECT_EQ (pattern->steps[0][0].velocity, 100);
    EXPECT_EQ (pattern->steps[1][60].velocity, 100);
    // Comparing addresses singles out the two expected steps. Every other one must be empty, which
    // shows that the dropped note was not moved to another place.
    for (const auto& track : pattern->steps)
        for (const auto& step : track)
            if (&step != &pattern->steps[0][0] && &step != &pattern->steps[1][60])
            {
                EXPECT_EQ (step.velocity, 0);
            }
    EXPECT_EQ (importer.GetResults().bars, 0) << "no time signature, no results";
}

TEST_F (MidiPatternFileTest, FilesThatCannotBeReadLeaveThePatternAlone)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto withSignature = [] (int division, uint8_t numerator, uint8_t power)
    {
        // Apart from the values passed in, the file is well formed, so a refusal comes from those
        // values.
        MidiFileBytes f (0, division);
        f.TimeSignature (0, numerator, power).Note (0, 10, 60, 100).End (96);
        return f.Bytes();
    };
    const auto whole = withSignature (96, 4, 2);
    MidiFileBytes smpte (0, 0xE728); // -25 frames per second, 40 ticks per frame
    smpte.Note (0, 10, 60, 100).End (100);
    // The 20 bytes kept for the \"cut short\" case are the 14-byte header, MTrk and two of the
    // four length bytes.
    const Case cases[] = {
        { "SMPTE timing", smpte.Bytes() },
        { "zero ticks per quarter", withSignature (0, 4, 2) },
        { "numerator 0", withSignature (96, 0, 2) },
        { "denominator 1/128", withSignature (96, 4, 7) },
        { "denominator 2^255", withSignature (96, 4, 255) },
        { "not a MIDI file", { 'R', 'I', 'F', 'F', 0, 0, 0, 0 } },
        { "cut short", std::vector<uint8_t> (whole.begin(), whole.begin() + 20) },
        { "empty", {} },
    };
    for (const auto& c : cases)
    {
        auto pattern = EmptyPattern();
        // Both values differ from EmptyPattern's, so a failed import that had reset or cleared the
        // pattern would be noticed.
        pattern->steps[7][7].velocity = 33;
        pattern->header.length = 5;
        MidiPatternImporter importer;
        EXPECT_FALSE (ImportBytes (importer, *pattern, c.bytes)) << c.name;
        EXPECT_FALSE (importer.GetError().isEmpty()) << c.name;
        EXPECT_EQ (pattern->steps[7][7].velocity, 33) << c.name;
        EXPECT_EQ (pattern->header.length, 5) << c.name;
    }

    auto pattern = EmptyPattern();
    MidiPatternImporter importer;
    EXPECT_FALSE (importer.Import (*pattern, folder.getChildFile ("missing.mid"), 0));
}

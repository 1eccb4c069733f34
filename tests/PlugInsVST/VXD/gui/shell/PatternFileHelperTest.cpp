/*
 * Runs pattern exports, MIDI and REX imports and the MIDI map against a recording gui, a real
 * pattern store and a fresh folder. Exports are judged by the returned path and by reading the
 * written file back. Imports are judged by the store's bytes and by the messages posted to the
 * gui, whose order matters: the result comes before the refresh. The current bank and pattern are
 * plain values in the gui, so a test sets them before it calls the helper.
 */
#include "VXD/gui/shell/PatternFileHelper.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "controller/NorvellMidiManager.h"

#include "tests/support/FakeRexLibrary.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
// Owns what a helper points to, so a test can make a new helper for each call while the store and
// the gui keep their state.
class PatternFileHelperTest : public ::testing::Test
{
protected:
    PatternFileHelperTest()
    {
        gui.midiManager = &manager;
        // A few trigs on pattern C1 and on track 1 of pattern A10.
        reader->SetStepTrig (2, 0, 0, 0, 100, 128);
        // The arguments run bank, pattern, step, track, velocity: this is step 4 of track 3, so C1
        // holds its two trigs on different tracks.
        reader->SetStepTrig (2, 0, 4, 3, 90, 128);
        reader->SetStepTrig (0, 9, 8, 0, 127, 128);
    }

    PatternFileHelper Helper() { return PatternFileHelper (&gui, reader.get(), exportFolder); }
    // Takes floats because the gui keeps parameter values as floats; this also lets a test set a
    // NaN or a huge number.
    void SetCurrent (float bank, float pattern)
    {
        gui.values[ParameterIds::currentBank] = bank;
        gui.values[ParameterIds::currentPattern] = pattern;
    }
    // Copies the whole store, not just the current pattern, so a stray write anywhere in it shows
    // in a comparison.
    std::vector<uint8_t> StoreBytes() const
    {
        return std::vector<uint8_t> (reader->GetData(), reader->GetData() + PatternStore::byteCount);
    }
    juce::File WriteFile (const juce::String& name, const void* bytes, size_t size)
    {
        const juce::File file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes, size));
        return file;
    }
    /** A MIDI file of 4/4, one bar, with a kick on every beat (notes 60 of the own map). */
    juce::File GoodMidiFile()
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);
        for (int beat = 0; beat < 4; ++beat)
        {
            // Note 61 at ticks 0, 480, 960 and 1440, one for each beat, each lasting 100 ticks.
            // The tests expect it on the second track.
            track.addEvent (juce::MidiMessage::noteOn (10, 61, (juce::uint8) 100), beat * 480.0);
            track.addEvent (juce::MidiMessage::noteOff (10, 61), beat * 480.0 + 100.0);
        }
        track.updateMatchedPairs();
        juce::MidiFile file;
        // Must match the 480 used for the event times above; another value would stretch or shrink
        // the bar.
        file.setTicksPerQuarterNote (480);
        file.addTrack (track);
        juce::MemoryOutputStream out;
        file.writeTo (out);
        return WriteFile ("good.mid", out.getData(), out.getDataSize());
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    const juce::File folder { vexel_test::FreshTestFolder().string() };
    // Just a path at this point: the folder is not created here, so a test can tell whether an
    // export made it.
    const juce::File exportFolder = folder.getChildFile ("EXPORT");
    NorvellMidiManager manager;
    vexel_test::RecordingGuiInterface gui;
    std::unique_ptr<VXDPatternRecallInfoReader> reader = std::make_unique<VXDPatternRecallInfoReader>();
};
} // namespace

TEST_F (PatternFileHelperTest, ExportsWithoutANameAreNamedByProjectBankAndPattern)
{
    const juce::String pattern = Helper().ExportPatternAsMidi ({}, "Kit", 2, 0);
    EXPECT_EQ (pattern, exportFolder.getChildFile ("Kit_C1.mid").getFullPathName());
    // The helper takes the track first and then bank and pattern, so 0, 0, 9 means track 1 of A10.
    const juce::String track = Helper().ExportTrackAsMidi ({}, "Kit", 0, 0, 9);
    EXPECT_EQ (track, exportFolder.getChildFile ("Kit_A10_T1.mid").getFullPathName());

    // The files hold the patterns: two trigs of C1, one of A10's first track.
    const auto notesIn = [] (const juce::String& path) {
        juce::FileInputStream in ((juce::File (path)));
        juce::MidiFile file;
        EXPECT_TRUE (file.readFrom (in));
        int notes = 0;
        // Counts note-ons over all tracks of the file, so the result does not depend on how the
        // export spreads notes over tracks.
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* e : *file.getTrack (t))
                notes += e->message.isNoteOn() ? 1 : 0;
        return notes;
    };
    EXPECT_EQ (notesIn (pattern), 2);
    EXPECT_EQ (notesIn (track), 1);

    // With bank and pattern left out, the helper reads them from the gui: 3 and 15 give D16.
    SetCurrent (3.0f, 15.0f);
    EXPECT_EQ (Helper().ExportPatternAsMidi ({}, "Kit"), exportFolder.getChildFile ("Kit_D16.mid").getFullPathName())
        << "the current bank and pattern";
    const juce::File named = folder.getChildFile ("mine");
    // A path given by the caller is used in place of the export folder and project name, and gets
    // ".mid" added when it lacks it.
    EXPECT_EQ (Helper().ExportPatternAsMidi (named.getFullPathName(), "Kit", 2, 0), named.getFullPathName() + ".mid");
}

TEST_F (PatternFileHelperTest, AProjectNameCannotLeadAnExportOutOfTheExportFolder)
{
    // Climbing, absolute and backslash paths, each of which would leave the folder if it were
    // joined to it unchanged.
    for (const char* name : { "../../outside", "/etc/x", "a/../../b", "..", "..\\..\\win" })
    {
        const juce::File written (Helper().ExportPatternAsMidi ({}, name, 0, 0));
        ASSERT_TRUE (written.existsAsFile()) << name;
        EXPECT_EQ (written.getParentDirectory(), exportFolder) << name;
    }
    // This is where "../../outside" would land if just one of its steps upwards were followed.
    EXPECT_FALSE (folder.getChildFile ("outside_A1.mid").exists());
}

TEST_F (PatternFileHelperTest, ABankOrPatternOutOfRangeOrAFailedWriteExportsNothing)
{
    const struct
    {
        // Besides the nearest values out of range there is a huge one and a NaN, which compares
        // false with any number and has no integer value.
        float bank, pattern;
    } currents[] = { { 4.0f, 0.0f }, { -1.0f, 0.0f }, { 0.0f, 16.0f }, { 1e9f, 0.0f }, { std::nanf (""), 0.0f } };
    for (const auto& c : currents)
    {
        SetCurrent (c.bank, c.pattern);
        EXPECT_EQ (Helper().ExportPatternAsMidi ({}, "Kit"), "") << c.bank << " " << c.pattern;
        EXPECT_EQ (Helper().ExportTrackAsMidi ({}, "Kit", 0), "") << c.bank << " " << c.pattern;
    }
    EXPECT_EQ (Helper().ExportPatternAsMidi ({}, "Kit", 4, 0), "");
    // The first number is the track, so here 16 is a track out of range while bank and pattern are
    // valid.
    EXPECT_EQ (Helper().ExportTrackAsMidi ({}, "Kit", 16, 0, 0), "");
    // Refused exports must not even create the folder, so the index check has to come before any
    // work on disk.
    EXPECT_FALSE (exportFolder.exists()) << "nothing was written";

    // A plain file now sits at the folder's path, so the folder cannot be made and the write has
    // to fail with valid indices.
    ASSERT_TRUE (exportFolder.replaceWithText ("a file where the folder should be"));
    EXPECT_EQ (Helper().ExportPatternAsMidi ({}, "Kit", 0, 0), "") << "a failed write is no success";
}

TEST_F (PatternFileHelperTest, AMalformedImportLeavesThePatternByteForByteAsItWas)
{
    SetCurrent (2.0f, 0.0f);
    const std::vector<uint8_t> before = StoreBytes();
    const uint8_t garbage[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 224, 'M', 'T', 'r', 'k', 0x7f, 0xff, 0xff, 0xff, 0x90 };
    const uint8_t smpte[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xe7, 0x28, 'M', 'T', 'r', 'k', 0, 0, 0, 8,
                              0, 0x99, 60, 100, 10, 0x89, 60, 0 };
    // Four ways to fail: two byte arrays that begin like a MIDI file, a file of no bytes and a
    // path where nothing was written.
    const juce::File files[] = { WriteFile ("garbage.mid", garbage, sizeof (garbage)), WriteFile ("smpte.mid", smpte, sizeof (smpte)),
                                 WriteFile ("empty.mid", "", 0), folder.getChildFile ("missing.mid") };
    for (const juce::File& file : files)
    {
        // The gui collects messages across calls, so without this the count of two would hold for
        // the first file alone.
        gui.messages.clear();
        EXPECT_FALSE (Helper().ImportMidiFile (file)) << file.getFileName();
        EXPECT_TRUE (StoreBytes() == before) << file.getFileName() << " changed the store";
        ASSERT_EQ (gui.messages.size(), 2u);
        EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::midiImportResult);
        // A first value of -1 marks the failure. The refresh still follows, as it does after a
        // good import.
        EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { -1, 0, 0, 0 }));
        EXPECT_FALSE (gui.messages[0].synchronous);
        EXPECT_EQ (gui.messages[1].type, NJGuiMessageType::refresh);
        EXPECT_EQ (gui.messages[1].ints, (std::vector<int> { NJGuiMessageType::allTracks }));
    }
    // The file is valid this time and bank 9 is not, so the refusal comes from the target alone.
    SetCurrent (9.0f, 0.0f);
    EXPECT_FALSE (Helper().ImportMidiFile (GoodMidiFile())) << "no current pattern to take it";
    EXPECT_TRUE (StoreBytes() == before);
}

TEST_F (PatternFileHelperTest, AGoodImportReplacesOnlyTheCurrentPatternAndAnnouncesItsSignature)
{
    // Bank 1, pattern 4 is neither the first nor the last of its bank, so there are patterns on
    // both sides to compare.
    SetCurrent (1.0f, 4.0f);
    // The drum map comes back as the first value of the result message, 0 here.
    gui.values[ParameterIds::midiImportDrumMap] = 0.0f;
    const std::vector<uint8_t> before = StoreBytes();
    EXPECT_TRUE (Helper().ImportMidiFile (GoodMidiFile()));
    ASSERT_EQ (gui.messages.size(), 2u);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 0, 4, 4, 1 })) << "map, 4/4, one bar";
    EXPECT_EQ (gui.messages[1].ints, (std::vector<int> { NJGuiMessageType::allTracks }));
    const Pattern& imported = reader->GetPatternStore().GetPattern (1, 4);
    EXPECT_EQ (imported.steps[1][0].velocity, 100) << "note 61 is the second track's";
    const std::vector<uint8_t> after = StoreBytes();
    // Byte offset of the current pattern: one whole bank and then four patterns. Only the sizeof
    // (Pattern) bytes from here on may differ.
    const size_t first = 1 * PatternStore::bankBytes + 4 * sizeof (Pattern);
    EXPECT_TRUE (std::equal (before.begin(), before.begin() + (long) first, after.begin())) << "the patterns before it";
    // Runs to the end of the store, so it covers later banks and what follows them as well as the
    // next patterns.
    EXPECT_TRUE (std::equal (before.begin() + (long) (first + sizeof (Pattern)), before.end(),
                             after.begin() + (long) (first + sizeof (Pattern))))
        << "the patterns after it";
}

TEST_F (PatternFileHelperTest, ARexImportAnnouncesItsSlicesResultAndRefreshOrNothingWithoutTheLibrary)
{
    SetCurrent (0.0f, 2.0f);
    // Three bytes are enough, since the fake library supplies the loop and the file just has to
    // exist.
    const juce::File loop = WriteFile ("loop.rx2", "REX", 3);
    vexel_test::FakeRexLibrary missing;
    missing.loadResults = { platform::RexLibrary::notFound, platform::RexLibrary::notFound };
    Helper().ImportRexFile (loop, &missing);
    EXPECT_TRUE (gui.messages.empty()) << "no library: no message and no change";

    vexel_test::FakeRexLibrary library;
    library.MakeLoop (4, 4, 500);
    Helper().ImportRexFile (loop, &library);
    ASSERT_EQ (gui.messages.size(), 3u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::loadSlices);
    // The message is held through its base type, so the cast also checks that the slices travel as
    // a list of file names.
    const auto* slices = dynamic_cast<const NJGuiMessageWithMultipleFilename*> (gui.messages[0].message.get());
    ASSERT_NE (slices, nullptr);
    EXPECT_EQ (slices->GetNumInts(), 0u);
    // Counts names that are filled in and exist on disk, so an empty entry in the list is passed
    // over and a slice that was not written is missed.
    int named = 0;
    for (const auto& path : slices->GetFileNames())
        named += path.isNotEmpty() && juce::File (path).existsAsFile() ? 1 : 0;
    EXPECT_EQ (named, 4);
    EXPECT_EQ (gui.messages[1].type, NJGuiMessageType::rexImportResult);
    EXPECT_EQ (gui.messages[1].ints, (std::vector<int> { 0 }));
    EXPECT_EQ (gui.messages[2].ints, (std::vector<int> { NJGuiMessageType::allTracks }));
    // Each handle opened during the import must have been closed again by the time it returns.
    EXPECT_EQ (library.openHandles, 0);
}

TEST_F (PatternFileHelperTest, ApplyingAMidiMapNeedsAPresetAndSetsThePadsAndControllers)
{
    PatternFileHelper helper = Helper();
    helper.ApplyMidiMap (0, nullptr);
    // The manager answers -1 for a parameter without a note, which shows that the call without a
    // preset mapped nothing.
    EXPECT_EQ (manager.FindNote (3040), -1) << "nothing without a preset";
    const NorvellPreset preset (nullptr, "VXD", folder.getChildFile ("Kit.dat"));
    helper.ApplyMidiMap (0, &preset);
    // Checks both ends of the pad run: 3040 to 3055 are 16 parameters on notes 60 to 75, one note
    // apart.
    EXPECT_EQ (manager.FindNote (3040), 60);
    EXPECT_EQ (manager.FindNote (3055), 75);
    // First and last controller of the map: 0 and 127 are the ends of the MIDI controller range.
    EXPECT_EQ (manager.FindController (39), 0);
    EXPECT_EQ (manager.FindController (334), 127);
    PatternFileHelper (nullptr, nullptr).MapControllersToTrackParameters(); // no editor, nothing to do
}

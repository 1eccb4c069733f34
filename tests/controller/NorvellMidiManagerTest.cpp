/*
 * Checks how the MIDI manager ties controllers and notes to parameters and pads, and how it passes
 * incoming messages on. Mappings are made by learning, by direct calls, through menus or from a
 * file, and are then looked up or applied to a fake processor that records what it was told.
 * Further tests cover the channel filter, the tempo taken from MIDI clock, reading the tables
 * while they are edited, and failed writes. Each test starts with a fresh manager.
 */
#include "ControllerTestFakes.h"

#include "controller/NorvellMidiManager.h"
#include "platform/dialogs/DialogService.h"
#include "tests/support/TestFolder.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class NorvellMidiManagerTest : public ::testing::Test
{
protected:
    juce::File Folder()
    {
        return juce::File (TestFolder().string());
    }

    NorvellMidiManager manager;
    FakeLinkClient processor;
};

// Takes the four kinds of callback in one object, so a test registers it just for those it wants
// to hear. The pitch starts at -1 to show that no wheel message has come.
struct Listener : public NorvellMidiManagerListener
{
    void HandleActivity() override { ++activity; }
    void HandleControllerLearned (int id, int controller) override { learned.push_back ({ id, controller }); }
    void HandleNote (int note, bool on) override { notes.push_back ({ note, on }); }
    void HandlePitchWheel (float value) override { pitch = value; }
    int activity = 0;
    std::vector<std::pair<int, int>> learned;
    std::vector<std::pair<int, bool>> notes;
    float pitch = -1.0f;
};
} // namespace

TEST_F (NorvellMidiManagerTest, ALearnedControllerOrNoteReplacesTheEarlierMapping)
{
    Listener listener;
    manager.AddLearnedControllerListener (&listener);

    // Learning takes two steps: this names the waiting parameter, and the next controller handed
    // to LearnController is tied to it and ends the wait.
    manager.StartControllerLearn (P::trackMute + 3);
    EXPECT_EQ (manager.GetPendingControllerLearn(), P::trackMute + 3);
    manager.LearnController (21);
    manager.StartControllerLearn (P::trackMute + 4);
    // Controller 21 already drives track 3's mute. A controller has one parameter, so this moves
    // it to track 4.
    manager.LearnController (21);
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
    EXPECT_EQ (manager.FindController (P::trackMute + 3), -1) << "only the second mapping of controller 21 stays";
    EXPECT_EQ (manager.FindController (P::trackMute + 4), 21);
    // The listener hears of each learned pair, but gets no extra call for the mapping that was
    // displaced.
    EXPECT_EQ (listener.learned, (std::vector<std::pair<int, int>> { { P::trackMute + 3, 21 }, { P::trackMute + 4, 21 } }));

    manager.LearnController (30); // nothing pending
    EXPECT_EQ (manager.FindController (P::trackMute + 4), 21);

    manager.MapNoteToTarget (36, P::pad);
    // Here the target is shared and not the source: the second note pushes out note 36, so one pad
    // never answers to two notes.
    manager.MapNoteToTarget (38, P::pad);
    EXPECT_EQ (manager.FindNote (P::pad), 38) << "a target keeps one note";
    manager.UnmapTarget (P::pad);
    EXPECT_EQ (manager.FindNote (P::pad), -1);
}

TEST_F (NorvellMidiManagerTest, MappedControllersAndNotesDriveTheProcessor)
{
    manager.MapControllerToParameter (7, P::trackSend2 + 11);
    manager.MapControllerToParameter (8, P::trackSend2 + 12);
    manager.MapNoteToTarget (36, P::pad + 2);

    // The controller range 0 to 127 is scaled to 0 to 1, so 127 arrives as exactly 1.0.
    manager.ApplyControllerValue (processor, 7, 127);
    manager.ApplyControllerValue (processor, 9, 64); // not mapped
    // One call in total also shows that the unmapped controller 9 reached nothing.
    ASSERT_EQ (processor.setCalls.size(), 1u);
    EXPECT_EQ (processor.setCalls[0].id, P::trackSend2 + 11);
    EXPECT_EQ (processor.setCalls[0].value, 1.0f);
    const auto& flags = processor.setCalls[0].flags;
    EXPECT_TRUE (flags.gui && flags.kernel && flags.controller && flags.host && flags.record);
    EXPECT_FALSE (flags.force);

    // The values 17 and 9 must come through unchanged as time and offset. Status 0x90 is a note-on
    // on channel 1, and data2 carries the velocity.
    manager.ApplyNote (processor, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 17, 9);
    ASSERT_EQ (processor.controlEvents.size(), 1u);
    EXPECT_EQ (processor.controlEvents[0].id, P::pad + 2);
    EXPECT_EQ (processor.controlEvents[0].status, 0x90);
    EXPECT_EQ (processor.controlEvents[0].data2, 90);
    EXPECT_EQ (processor.controlEvents[0].time, 17);
    EXPECT_EQ (processor.controlEvents[0].offset, 9);
    EXPECT_EQ (processor.controlEvents[0].source, 3);
}

TEST_F (NorvellMidiManagerTest, TheChannelFilterDropsOtherChannels)
{
    Listener listener;
    // Registers for note 40 only; the activity callback is registered separately.
    manager.AddNoteListener (&listener, 40);
    manager.AddActivityListener (&listener);
    manager.SetChannel (3);
    // A message on channel 5 is dropped before either listener hears of it, so it does not count
    // as activity.
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 100));
    EXPECT_TRUE (listener.notes.empty());
    EXPECT_EQ (listener.activity, 0);
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (3, 40, (juce::uint8) 100));
    // Channel 0 turns the filter off, so the next message on channel 5 gets through.
    manager.SetChannel (0);
    // A note-on with velocity 0 means note-off in MIDI, so it is reported with false.
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 0));
    EXPECT_EQ (listener.notes, (std::vector<std::pair<int, bool>> { { 40, true }, { 40, false } }));
    EXPECT_EQ (listener.activity, 2);
}

TEST_F (NorvellMidiManagerTest, TheClockOfTheInputGivesItsTempo)
{
    // Three earlier quarters, then 24 clocks of 20.833 ms: 120 beats per minute.
    double now = 1000.0;
    // MIDI clock sends 24 ticks a quarter note. The time moves on by 500 / 24 ms before each tick,
    // so a quarter lasts 500 ms, and 60000 / 500 gives 120.
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int clock = 0; clock < 24; ++clock)
            manager.HandleMidiMessage (juce::MidiMessage::midiClock(), now += 500.0 / 24.0);
    EXPECT_NEAR (manager.GetExternalTempo(), 120.0, 1e-6);
}

TEST_F (NorvellMidiManagerTest, TheMappingFileRoundTripsAndABadOneChangesNothing)
{
    manager.SetChannel (4);
    manager.MapControllerToParameter (1, P::trackFilterCutoff + 9);
    manager.MapControllerToParameter (2, P::trackFilterCutoff + 10);
    manager.MapNoteToTarget (36, P::pad);
    manager.MapNoteToTarget (37, P::pad + 15);
    const juce::File file = Folder().getChildFile ("midi.prefs");
    ASSERT_TRUE (manager.WriteMapping (file));

    // Reads into a second manager, so the values found can only have come from the file.
    NorvellMidiManager reread;
    ASSERT_TRUE (reread.ReadMapping (file));
    EXPECT_EQ (reread.GetChannel(), 4);
    EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 9), 1);
    EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 10), 2);
    EXPECT_EQ (reread.FindNote (P::pad), 36);
    EXPECT_EQ (reread.FindNote (P::pad + 15), 37);
    // The file stores a pad as its distance from the first pad, not as a parameter id, so the last
    // of the 16 pads is written as 15.
    EXPECT_TRUE (file.loadFileAsString().contains ("prog_number=\"15\""));

    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case bad[] = {
        { "another root", "<OtherMapping channel=\"2\"><CC cc_number=\"5\" param_number=\"6\"/></OtherMapping>" },
        { "not XML", "channel=2 cc=5" },
        { "not UTF-8", "<NorvellMidiMapping channel=\"\xff\xfe\"/>" },
    };
    for (const auto& c : bad)
    {
        const juce::File other = Folder().getChildFile (juce::String ("bad-") + c.name);
        // Writes the raw bytes, because going through a juce::String would not keep the invalid
        // UTF-8 as it is.
        other.replaceWithData (c.text, strlen (c.text));
        // A file that fails must leave the manager as it was: channel 4 and controller 1 are still
        // those from the good file.
        EXPECT_FALSE (reread.ReadMapping (other)) << c.name;
        EXPECT_EQ (reread.GetChannel(), 4) << c.name;
        EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 9), 1) << c.name;
    }
    EXPECT_FALSE (reread.ReadMapping (Folder().getChildFile ("missing.prefs")));

    // A "Note" without "prog_number" adds no mapping; a "CC" without a parameter neither.
    const juce::File partial = Folder().getChildFile ("partial.prefs");
    partial.replaceWithText ("<NorvellMidiMapping><Note note_number=\"50\"/><CC cc_number=\"9\"/><Note note_number=\"51\" prog_number=\"2\"/></NorvellMidiMapping>");
    NorvellMidiManager third;
    // An incomplete entry is skipped and the rest of the file is still read, so the result is
    // true. With no channel given, the channel is 0, which lets every channel through.
    ASSERT_TRUE (third.ReadMapping (partial));
    EXPECT_EQ (third.GetChannel(), 0);
    EXPECT_EQ (third.FindNote (P::pad + 2), 51);
    EXPECT_EQ (third.FindController (P::mainVolume), -1);
}

namespace
{
/** Answers every popup menu with one item and notes what the menu offered. */
struct MenuAnswer : platform::DialogService
{
    // Message boxes and file choosers are answered as if dismissed; these tests only need menus.
    int ShowMessageBox (const platform::MessageBoxRequest&) override { return 0; }
    std::optional<juce::File> ChooseFile (const platform::FileChooserRequest&) override { return std::nullopt; }
    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        // One object answers several menus in turn, so the counts start again for each. A ticked
        // value of -1 means that no item was ticked.
        items = 0;
        ticked = -1;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            ++items;
            if (it.getItem().isTicked)
                ticked = it.getItem().itemID;
        }
        // The item id is the answer, and 0 stands for a menu closed without a choice.
        return answer;
    }
    int answer = 0, items = 0, ticked = -1;
};
} // namespace

TEST_F (NorvellMidiManagerTest, TheChoosersMapWhatIsChosenAndADismissedMenuChangesNothing)
{
    MenuAnswer menus;
    // The scope refers to menus, so menus is declared first and outlives it.
    platform::ScopedDialogService scope (menus);
    Listener listener;
    manager.AddLearnedControllerListener (&listener);

    // Item ids start at 1 because 0 means dismissed. "All" is 1 and channel n is n + 1, which
    // makes 17 items for 16 channels.
    menus.answer = 4; // "3"
    EXPECT_EQ (manager.ChooseChannel(), 3);
    EXPECT_EQ (menus.items, 17);
    EXPECT_EQ (menus.ticked, 1) << "All, before the choice";
    menus.answer = 0;
    EXPECT_EQ (manager.ChooseChannel(), 3);
    EXPECT_EQ (menus.ticked, 4);

    // Item 1 is "none" and controller n is n + 2, so 128 controllers give 129 items.
    menus.answer = 2 + 74; // controller 74
    manager.ChooseController (P::mainVolume);
    EXPECT_EQ (menus.items, 129);
    EXPECT_EQ (manager.FindController (P::mainVolume), 74);
    // Opening the menu again and dismissing it shows that the tick follows the mapping, and that
    // closing the menu doesn't clear it.
    menus.answer = 0;
    manager.ChooseController (P::mainVolume);
    EXPECT_EQ (menus.ticked, 2 + 74);
    EXPECT_EQ (manager.FindController (P::mainVolume), 74);
    menus.answer = 1; // none
    manager.ChooseController (P::mainVolume);
    EXPECT_EQ (manager.FindController (P::mainVolume), -1);
    // The dismissed menu told the listener nothing, while taking the mapping away is reported as
    // controller -1.
    const std::vector<std::pair<int, int>> told { { P::mainVolume, 74 }, { P::mainVolume, -1 } };
    EXPECT_EQ (listener.learned, told);

    menus.answer = 2 + 36;
    manager.ChooseNote (P::pad + 2);
    EXPECT_EQ (manager.FindNote (P::pad + 2), 36);
    menus.answer = 1;
    manager.ChooseNote (P::pad + 2);
    EXPECT_EQ (manager.FindNote (P::pad + 2), -1);
    // The listener is local and the manager belongs to the fixture, so the manager outlives it and
    // must not keep a pointer to it.
    manager.RemoveLearnedControllerListener (&listener);
}

TEST_F (NorvellMidiManagerTest, OutOfRangeEntriesAreRefusedWhenRead)
{
    const juce::File file = Folder().getChildFile ("ranges.prefs");
    // Each bad entry is refused on its own; the file as a whole still reads. Controllers and notes
    // go up to 127, pads up to 15.
    file.replaceWithText ("<NorvellMidiMapping channel=\"1\">"
                          "<CC cc_number=\"1\" param_number=\"4482\"/>"   // the last parameter: kept
                          "<CC cc_number=\"2\" param_number=\"4483\"/>"
                          "<CC cc_number=\"128\" param_number=\"5\"/>"
                          "<CC cc_number=\"-1\" param_number=\"6\"/>"
                          "<Note note_number=\"127\" prog_number=\"15\"/>" // kept
                          "<Note note_number=\"128\" prog_number=\"3\"/>"
                          "<Note note_number=\"40\" prog_number=\"16\"/>"
                          "<Note note_number=\"41\" prog_number=\"99999\"/>"
                          "</NorvellMidiMapping>");
    ASSERT_TRUE (manager.ReadMapping (file));
    EXPECT_EQ (manager.FindController (4482), 1);
    EXPECT_EQ (manager.FindController (4483), -1);
    EXPECT_EQ (manager.FindController (5), -1);
    EXPECT_EQ (manager.FindController (6), -1);
    EXPECT_EQ (manager.FindNote (P::pad + 15), 127);
    EXPECT_EQ (manager.FindNote (P::pad + 3), -1);
    // Counting the entries catches a bad one stored under a key that the lookups above don't ask
    // for, such as note 41.
    const NorvellMidiManager::Reader tables (manager);
    EXPECT_EQ (tables->controllers.size(), 1u);
    EXPECT_EQ (tables->notes.size(), 1u);
}

TEST_F (NorvellMidiManagerTest, AReaderInALoopWhileTheMessageThreadEdits)
{
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::thread midiThread ([&] {
        while (! stop.load())
        {
            // Takes a new Reader on every pass, so the thread keeps meeting tables from different
            // moments of the edits and does not hold one forever.
            const NorvellMidiManager::Reader tables (manager);
            // Every table seen is whole: one controller per parameter, notes within the pads.
            for (const auto& [controller, parameter] : tables->controllers)
                EXPECT_TRUE (controller >= 0 && controller <= 127 && parameter >= 0 && parameter < P::count);
            for (const auto& [note, target] : tables->notes)
                EXPECT_TRUE (target >= P::pad && target < P::pad + 16);
            reads.fetch_add (1);
        }
    });
    // The controller, parameter and pad numbers wrap at different lengths, so the edits keep
    // displacing earlier mappings while the other thread walks the tables.
    for (int i = 0; i < 2000; ++i)
    {
        manager.MapControllerToParameter (i % 128, i % 300);
        manager.MapNoteToTarget (i % 128, P::pad + i % 16);
        if (i % 7 == 0)
            manager.UnmapParameter (i % 300);
    }
    // The edits may finish before the other thread gets going, so this waits for ten full passes;
    // otherwise the test could end with hardly anything read.
    while (reads.load() < 10)
        std::this_thread::yield();
    stop.store (true);
    midiThread.join();
    // The last edit has i = 1999, which maps note 79 to pad 15. It must be in place after the
    // reading has stopped.
    EXPECT_EQ (manager.FindNote (P::pad + 1999 % 16), 1999 % 128);
}

TEST_F (NorvellMidiManagerTest, AWriteThatCannotBeMadeIsReportedAndLeavesTheOldFile)
{
    const juce::File file = Folder().getChildFile ("kept.prefs");
    manager.MapControllerToParameter (3, P::trackSolo + 7);
    ASSERT_TRUE (manager.WriteMapping (file));
    const juce::String before = file.loadFileAsString();

    // A folder where the new file would go: the rename over it fails.
    const juce::File occupied = Folder().getChildFile ("occupied.prefs");
    // Creating the inner folder also creates the outer one, so the target is a folder that is not
    // empty.
    occupied.getChildFile ("inside").createDirectory();
    EXPECT_FALSE (manager.WriteMapping (occupied));
    EXPECT_TRUE (occupied.isDirectory());

    // A plain file stands where the parent folder should be, so the path below it can't be
    // created.
    const juce::File blocker = Folder().getChildFile ("not-a-folder");
    blocker.replaceWithText ("x");
    EXPECT_FALSE (manager.WriteMapping (blocker.getChildFile ("midi.prefs")));
    EXPECT_EQ (file.loadFileAsString(), before);
}

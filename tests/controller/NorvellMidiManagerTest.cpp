#include "ControllerTestFakes.h"

#include "controller/NorvellMidiManager.h"
#include "tests/support/TestFolder.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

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

    manager.StartControllerLearn (P::trackMute + 3);
    EXPECT_EQ (manager.GetPendingControllerLearn(), P::trackMute + 3);
    manager.LearnController (21);
    manager.StartControllerLearn (P::trackMute + 4);
    manager.LearnController (21);
    EXPECT_EQ (manager.GetPendingControllerLearn(), NorvellMidiManager::noLearn);
    EXPECT_EQ (manager.FindController (P::trackMute + 3), -1) << "only the second mapping of controller 21 stays";
    EXPECT_EQ (manager.FindController (P::trackMute + 4), 21);
    EXPECT_EQ (listener.learned, (std::vector<std::pair<int, int>> { { P::trackMute + 3, 21 }, { P::trackMute + 4, 21 } }));

    manager.LearnController (30); // nothing pending
    EXPECT_EQ (manager.FindController (P::trackMute + 4), 21);

    manager.MapNoteToTarget (36, P::pad);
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

    manager.ApplyControllerValue (processor, 7, 127);
    manager.ApplyControllerValue (processor, 9, 64); // not mapped
    ASSERT_EQ (processor.setCalls.size(), 1u);
    EXPECT_EQ (processor.setCalls[0].id, P::trackSend2 + 11);
    EXPECT_EQ (processor.setCalls[0].value, 1.0f);
    const auto& flags = processor.setCalls[0].flags;
    EXPECT_TRUE (flags.gui && flags.kernel && flags.controller && flags.host && flags.record);
    EXPECT_FALSE (flags.force);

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
    manager.AddNoteListener (&listener, 40);
    manager.AddActivityListener (&listener);
    manager.SetChannel (3);
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 100));
    EXPECT_TRUE (listener.notes.empty());
    EXPECT_EQ (listener.activity, 0);
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (3, 40, (juce::uint8) 100));
    manager.SetChannel (0);
    manager.HandleMidiMessage (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 0));
    EXPECT_EQ (listener.notes, (std::vector<std::pair<int, bool>> { { 40, true }, { 40, false } }));
    EXPECT_EQ (listener.activity, 2);
}

TEST_F (NorvellMidiManagerTest, TheClockOfTheInputGivesItsTempo)
{
    // Three earlier quarters, then 24 clocks of 20.833 ms: 120 beats per minute.
    double now = 1000.0;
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

    NorvellMidiManager reread;
    ASSERT_TRUE (reread.ReadMapping (file));
    EXPECT_EQ (reread.GetChannel(), 4);
    EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 9), 1);
    EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 10), 2);
    EXPECT_EQ (reread.FindNote (P::pad), 36);
    EXPECT_EQ (reread.FindNote (P::pad + 15), 37);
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
        other.replaceWithData (c.text, strlen (c.text));
        EXPECT_FALSE (reread.ReadMapping (other)) << c.name;
        EXPECT_EQ (reread.GetChannel(), 4) << c.name;
        EXPECT_EQ (reread.FindController (P::trackFilterCutoff + 9), 1) << c.name;
    }
    EXPECT_FALSE (reread.ReadMapping (Folder().getChildFile ("missing.prefs")));

    // A "Note" without "prog_number" adds no mapping; a "CC" without a parameter neither.
    const juce::File partial = Folder().getChildFile ("partial.prefs");
    partial.replaceWithText ("<NorvellMidiMapping><Note note_number=\"50\"/><CC cc_number=\"9\"/><Note note_number=\"51\" prog_number=\"2\"/></NorvellMidiMapping>");
    NorvellMidiManager third;
    ASSERT_TRUE (third.ReadMapping (partial));
    EXPECT_EQ (third.GetChannel(), 0);
    EXPECT_EQ (third.FindNote (P::pad + 2), 51);
    EXPECT_EQ (third.FindController (P::mainVolume), -1);
}

TEST_F (NorvellMidiManagerTest, AWriteThatCannotBeMadeIsReportedAndLeavesTheOldFile)
{
    const juce::File file = Folder().getChildFile ("kept.prefs");
    manager.MapControllerToParameter (3, P::trackSolo + 7);
    ASSERT_TRUE (manager.WriteMapping (file));
    const juce::String before = file.loadFileAsString();

    // A folder where the new file would go: the rename over it fails.
    const juce::File occupied = Folder().getChildFile ("occupied.prefs");
    occupied.getChildFile ("inside").createDirectory();
    EXPECT_FALSE (manager.WriteMapping (occupied));
    EXPECT_TRUE (occupied.isDirectory());

    const juce::File blocker = Folder().getChildFile ("not-a-folder");
    blocker.replaceWithText ("x");
    EXPECT_FALSE (manager.WriteMapping (blocker.getChildFile ("midi.prefs")));
    EXPECT_EQ (file.loadFileAsString(), before);
}

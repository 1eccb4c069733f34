/*
 * Puts pattern actions through the rig's event manager and its undo history, then checks the value
 * in the pattern store, the commands sent out and the refresh messages the views get. Action()
 * builds an edit of bank 1, pattern 2; PerformUndoableAction() performs it and enters it in the
 * history, while a direct perform() leaves the history as it was. Sent commands and refreshes
 * gather until rig.Drain() and Refreshes() take them, so a test empties them before the step it
 * wants to look at.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/VXDPatternAction.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
using Lines = std::vector<std::string>;

class PatternActionTest : public ::testing::Test
{
protected:
    PatternActionTest()
    {
        rig.events->SetEditor (&editor);
        for (const int type : { 0, 1 })
            editor.messenger.AddGuiMessageListener (type, &views);
    }
    // The editor is declared after the rig and so is destroyed before it; the manager has to let
    // go of it here, or it would hold a dangling pointer while the rig is taken down.
    ~PatternActionTest() override { rig.events->SetEditor (nullptr); }

    // The step comes before the track, as in GetStepVelocity(), but GetLaneValue() and GetStep()
    // take the track first. Both values are raw 32-bit words: a plain number for a trig or a
    // length, the bits of a float (see FloatBits) for an automation lane.
    std::unique_ptr<VXDPatternAction> Action (int type, int step, int track, uint32_t newValue, uint32_t oldValue, int subStep = 0)
    {
        return std::make_unique<VXDPatternAction> (type, 1, 2, step, track, newValue, oldValue, reader, *rig.events, subStep);
    }

    /** The refresh messages the views got, once the message loop has run. */
    Lines Refreshes()
    {
        // The messages reach the views through the message loop, so it has to run before the lines
        // are read. Clearing them afterwards lets the next call return only what came later.
        PumpMessages (20);
        Lines lines = heard.lines;
        heard.lines.clear();
        return lines;
    }

    UIEventManagerRig rig;
    VXDPatternRecallInfoReader& reader = rig.chunks.GetPatternReader();
    FakeEditor editor;
    // Declared before the views, which hold a reference to it.
    Heard heard;
    RecordingGuiListener views { heard, "view" };
    juce::UndoManager& history = rig.host.undoManager;
};
} // namespace

TEST_F (PatternActionTest, UndoAndRedoOfATrigWriteTheStepShowWhatHappenedAndRedrawOnlyItsTrack)
{
    ASSERT_EQ (reader.GetStepVelocity (1, 2, 9, 5), 0);
    rig.Drain();
    // The caller passes the old value along with the new one: 100 is what perform and redo leave
    // at step 9 of track 5, and 0 is what undo leaves there.
    ASSERT_TRUE (rig.events->PerformUndoableAction (Action (VXDPatternAction::trig, 9, 5, 100, 0)));
    EXPECT_EQ (reader.GetStepVelocity (1, 2, 9, 5), 100) << "the first perform is the edit";
    EXPECT_EQ (history.getUndoDescription(), "Set trig");
    auto sent = rig.Drain();
    // The star marks a status text sent as a step edit. The first perform sends it with no words,
    // while undo and redo put their verb before the action's name.
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (Lines { "*" })) << "an empty text, as a step edit";
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (sent).empty());
    // One line, though the view listens to two message types: the edit sends a single refresh, and
    // its last number is the track, 5.
    EXPECT_EQ (Refreshes(), (Lines { "view g 0 5" }));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (reader.GetStepVelocity (1, 2, 9, 5), 0) << "the trig is cleared";
    sent = rig.Drain();
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (Lines { "*Undo Set trig" }));
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (sent).empty()) << "a step byte has no lane";
    EXPECT_EQ (Refreshes(), (Lines { "view g 0 5" }));

    ASSERT_TRUE (history.redo());
    EXPECT_EQ (reader.GetStepVelocity (1, 2, 9, 5), 100);
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { "*Redo Set trig" }));
    EXPECT_EQ (Refreshes(), (Lines { "view g 0 5" }));
}

TEST_F (PatternActionTest, AnFxLaneWriteSetsItsMaskBitAndItsUndoClearsItWhenTheStepHasNoValueLeft)
{
    // A lane holds -2 where no value is set. It has to be a number outside the values written
    // here, since 0 would be a real setting.
    const float unset = -2.0f;
    const uint64_t lane24 = (uint64_t) 1 << 24;
    rig.Drain();
    // Type 31 is the first parameter of the second effect, which the reader addresses as effect 1,
    // parameter 0, and the store as lane 24. The edit goes to sub-step 2 of step 7 on track 3.
    ASSERT_TRUE (rig.events->PerformUndoableAction (
        Action (31, 7, 3, VXDPatternAction::FloatBits (0.75f), VXDPatternAction::FloatBits (unset), 2)));
    EXPECT_EQ (reader.GetFxAutomationValue (1, 2, 3, 1, 0, 7, 2), 0.75f);
    EXPECT_EQ (reader.GetLaneValue (24, 1, 2, 3, 7, 2), 0.75f);
    EXPECT_NE (reader.GetPatternStore().GetStep (1, 2, 3, 7).GetLaneMask() & lane24, 0u);
    auto sent = rig.Drain();
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (sent).empty()) << "the first perform sends no lane command";
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (Lines { "" })) << "empty, and no step edit";

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (reader.GetLaneValue (24, 1, 2, 3, 7, 2), unset);
    EXPECT_EQ (reader.GetPatternStore().GetStep (1, 2, 3, 7).GetLaneMask() & lane24, 0u) << "no sub-step of the lane is set";
    sent = rig.Drain();
    // The pair is track and lane. Undo and redo have to send it, because here the change starts in
    // the plug-in; the first perform sent none.
    EXPECT_EQ (UIEventManagerRig::LaneCommands (sent), (std::vector<std::pair<int, int>> { { 3, 24 } }));
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (Lines { "Undo Set automation fx2 param" }));

    ASSERT_TRUE (history.redo());
    EXPECT_NE (reader.GetPatternStore().GetStep (1, 2, 3, 7).GetLaneMask() & lane24, 0u);
    EXPECT_EQ (UIEventManagerRig::LaneCommands (rig.Drain()), (std::vector<std::pair<int, int>> { { 3, 24 } }));

    // With another sub-step of the lane set, the bit stays.
    reader.SetFxAutomation (1, 2, 3, 1, 0, 7, 0, 0.25f);
    // Undo puts -2 back in sub-step 2, but sub-step 0 now holds 0.25. The mask bit stands for the
    // whole step, so clearing it here would hide a value that is still set.
    ASSERT_TRUE (history.undo());
    EXPECT_NE (reader.GetPatternStore().GetStep (1, 2, 3, 7).GetLaneMask() & lane24, 0u);
}

TEST_F (PatternActionTest, EveryTypeHasItsNameItsLaneAndItsStepEditFlag)
{
    struct Case
    {
        int type;
        const char* name;
        int lane;
    };
    // The table holds both ends of each run of types, where a wrong offset would show. Param1 to
    // param6 have lane = type + 1 (5 gives 6, 10 gives 11), and the effect parameters have lane =
    // type - 7 (19 gives 12, 42 gives 35). A lane of -1 means the type is no automation, and 43
    // and -1 lie just outside the types.
    const Case cases[] = {
        { 0, "Set pattern length", -1 }, { 1, "Set pattern resolution", -1 }, { 2, "Set trig", -1 }, { 3, "Set accent", -1 },
        { 4, "Set automation pan", 3 }, { 5, "Set automation param1", 6 }, { 10, "Set automation param6", 11 },
        { 11, "Set automation cutoff", 0 }, { 12, "Set automation resonance", 1 }, { 13, "Set repeat", -1 },
        { 14, "Set step pos", -1 }, { 15, "Set song length", -1 }, { 16, "Set automation volume", 2 },
        { 17, "Set automation aux1 send", 4 }, { 18, "Set automation aux2 send", 5 }, { 19, "Set automation fx1 param", 12 },
        { 30, "Set automation fx1 param", 23 }, { 31, "Set automation fx2 param", 24 }, { 42, "Set automation fx2 param", 35 },
        { 43, "", -1 }, { -1, "", -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.type);
        const auto action = Action (c.type, 0, 0, 1, 0);
        EXPECT_EQ (action->GetName(), c.name);
        EXPECT_EQ (VXDPatternAction::GetLane (c.type), c.lane);
        EXPECT_EQ (action->IsStepEdit(), c.type == 2 || c.type == 3);
        EXPECT_EQ (action->GetTrack(), 0);
    }
    rig.Drain();
    EXPECT_FALSE (Action (43, 0, 0, 1, 0)->perform()) << "no such type: nothing done";
    EXPECT_TRUE (rig.Drain().empty());
}

TEST_F (PatternActionTest, LengthAndResolutionAlsoStoreTheirValuesAndStayInRange)
{
    ASSERT_TRUE (rig.events->PerformUndoableAction (Action (VXDPatternAction::patternLength, 0, 0, 48, 16)));
    EXPECT_EQ (reader.GetPatternLength (1, 2), 48);
    EXPECT_EQ (rig.handler.GetValue (P::patternLength), 48.0f);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (reader.GetPatternLength (1, 2), 16);
    EXPECT_EQ (rig.handler.GetValue (P::patternLength), 16.0f);

    ASSERT_TRUE (rig.events->PerformUndoableAction (Action (VXDPatternAction::patternResolution, 0, 0, 7, 5)));
    EXPECT_EQ (reader.GetPatternResolution (1, 2), 7);
    EXPECT_EQ (rig.handler.GetValue (P::patternResolution), 7.0f);

    // Values from the controller beyond the store's ranges are held inside them.
    ASSERT_TRUE (Action (VXDPatternAction::patternLength, 0, 0, 200, 16)->perform());
    EXPECT_EQ (reader.GetPatternLength (1, 2), 64);
    ASSERT_TRUE (Action (VXDPatternAction::patternResolution, 0, 0, 99, 5)->perform());
    EXPECT_EQ (reader.GetPatternResolution (1, 2), 10);
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Set pattern length", "Set pattern resolution" }));
}

TEST_F (PatternActionTest, CoordinatesOutsideThePatternStoreAreRefused)
{
    struct Case
    {
        int bank, pattern, step, track, subStep;
    };
    // Each case has one coordinate just outside its range: banks 0 to 3, patterns 0 to 15, steps 0
    // to 63, tracks 0 to 15, sub-steps 0 to 3. Step 300 is there because it would become 44, a
    // valid step, if it were cut to a byte before the check. The sub-step is checked for a trig as
    // well, although a step velocity has none.
    for (const Case c : { Case { 4, 0, 0, 0, 0 }, Case { 0, 16, 0, 0, 0 }, Case { 0, 0, 64, 0, 0 }, Case { 0, 0, 0, 16, 0 },
                          Case { 0, 0, 0, 0, 4 }, Case { -1, 0, 0, 0, 0 }, Case { 0, 0, 300, 0, 0 } })
    {
        SCOPED_TRACE (testing::Message() << c.bank << " " << c.pattern << " " << c.step << " " << c.track << " " << c.subStep);
        VXDPatternAction trig (VXDPatternAction::trig, c.bank, c.pattern, c.step, c.track, 90, 0, reader, *rig.events, c.subStep);
        EXPECT_FALSE (trig.perform());
        VXDPatternAction lane (11, c.bank, c.pattern, c.step, c.track, VXDPatternAction::FloatBits (0.5f), 0, reader, *rig.events,
                               c.subStep);
        EXPECT_FALSE (lane.perform());
    }
    EXPECT_FALSE (rig.events->PerformUndoableAction (
        std::make_unique<VXDPatternAction> (VXDPatternAction::trig, 0, 0, 64, 0, 90, 0, reader, *rig.events, 0)));
    EXPECT_FALSE (history.canUndo()) << "a refused action leaves no history entry";
}

TEST_F (PatternActionTest, ARecordingPassUndoesAsOneAndEveryEditMadeDuringItIsPerformed)
{
    ASSERT_TRUE (rig.events->PerformUndoableAction (Action (VXDPatternAction::trig, 0, 0, 50, 0)));
    rig.host.recordingPass = true;
    // While the host says a recording pass is on, these three edits join the transaction of the
    // edit made before it. They write 61, 62 and 63 to steps 1 to 3.
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE (rig.events->PerformUndoableAction (Action (VXDPatternAction::trig, step, 0, 60 + step, 0)));
    rig.host.recordingPass = false;
    EXPECT_EQ (reader.GetStepVelocity (1, 2, 3, 0), 63);
    // One undo therefore clears four steps, step 0 among them, and leaves nothing more to undo.
    ASSERT_TRUE (history.undo());
    for (int step = 0; step <= 3; ++step)
        EXPECT_EQ (reader.GetStepVelocity (1, 2, (uint8_t) step, 0), 0) << "one transaction: " << step;
    EXPECT_FALSE (history.canUndo());
}

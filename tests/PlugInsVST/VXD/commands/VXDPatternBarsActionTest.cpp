/*
 * Checks the action that lengthens a pattern by repeating its bars: it copies steps and automation
 * into the new bars, sets the new length, and keeps what it overwrote so that one undo restores
 * both. The first test goes through the event manager and the undo history, the second performs
 * the action directly to look at uneven bar sizes and refused arguments.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/VXDPatternBarsAction.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class PatternBarsActionTest : public ::testing::Test
{
protected:
    PatternBarsActionTest() { rig.events->SetEditor (&editor); }
    // The editor is destroyed before the rig, so the manager must drop its pointer to it first.
    ~PatternBarsActionTest() override { rig.events->SetEditor (nullptr); }

    UIEventManagerRig rig;
    VXDPatternRecallInfoReader& reader = rig.chunks.GetPatternReader();
    FakeEditor editor;
    juce::UndoManager& history = rig.host.undoManager;
    static constexpr uint8_t bank = 1, pattern = 2;
};
} // namespace

// Lengthening a pattern copies its bars over the steps it held past its old
// length; one undo gives those steps and the length back.
TEST_F (PatternBarsActionTest, NewBarsCopyTheOldOnesOverHiddenStepsAndOneUndoPutsThemBack)
{
    reader.SetPatternLength (bank, pattern, 16);
    for (uint8_t t = 0; t < 16; ++t)
    {
        // Each track gets its one trig on another step and with another velocity, so a copy that
        // mixed up tracks or steps would be seen: track 5 has velocity 15 on step 5.
        reader.SetStepVelocity (bank, pattern, (uint8_t) (t % 16), t, (uint8_t) (10 + t));
        reader.SetCutoffAutomation (bank, pattern, t, 3, 1, 0.25f);
        reader.SetStepVelocity (bank, pattern, 40, t, 99); // hidden past the length, kept in the store
    }
    history.beginNewTransaction();
    // The last four numbers are the bars there are, the bars wanted, the steps in a bar and the
    // new length: 1 bar becomes 3 bars of 16, which makes 48.
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDPatternBarsAction> (reader, *rig.events, bank, pattern, 1, 3, 16, 48)));
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 48);
    for (uint8_t t = 0; t < 16; ++t)
        for (const int bar : { 1, 2 })
        {
            EXPECT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) (bar * 16 + t % 16), t), 10 + t) << (int) t;
            EXPECT_FLOAT_EQ (reader.GetCutoffAutomation (bank, pattern, t, (uint8_t) (bar * 16 + 3), 1), 0.25f) << "lanes too";
        }
    // Step 40 is step 8 of the third bar (2 * 16 + 8). Track 0 has its trig on step 0 only, so the
    // copy brings an empty step and the 99 has to go.
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 40, 0), 0) << "the copy lies over the hidden step";

    ASSERT_TRUE (history.canUndo());
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 16);
    for (uint8_t t = 0; t < 16; ++t)
    {
        EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 40, t), 99) << "the hidden step is back";
        EXPECT_EQ (reader.GetStepVelocity (bank, pattern, (uint8_t) (16 + t % 16), t), 0);
    }
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 40, 0), 0);
    EXPECT_EQ (reader.GetPatternLength (bank, pattern), 48);
}

TEST_F (PatternBarsActionTest, BarsOfTwoRepeatInTurnAndNothingIsWrittenPastSixtyFourSteps)
{
    reader.SetPatternLength (bank, pattern, 40);
    reader.SetStepVelocity (bank, pattern, 0, 0, 1);
    reader.SetStepVelocity (bank, pattern, 20, 0, 2);
    // Two bars of 20 fill the old length of 40. Bar 3 starts at step 40 and bar 4 at step 60, so
    // only the first 4 of bar 4's 20 steps fit below 64.
    VXDPatternBarsAction action (reader, *rig.events, bank, pattern, 2, 4, 20, 64);
    ASSERT_TRUE (action.perform());
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 40, 0), 1) << "bar 3 is bar 1";
    EXPECT_EQ (reader.GetStepVelocity (bank, pattern, 60, 0), 2) << "bar 4 is bar 2, cut at step 64";
    EXPECT_EQ (action.GetEndStep(), 64);

    // In turn: a bank past 3, a pattern past 15, fewer bars than before, a bar of no steps, and a
    // length past 64.
    for (const auto& bad : { std::make_tuple (4, 0, 1, 3, 16, 48), std::make_tuple (0, 16, 1, 3, 16, 48), std::make_tuple (0, 0, 3, 2, 16, 32),
                             std::make_tuple (0, 0, 1, 3, 0, 48), std::make_tuple (0, 0, 1, 3, 16, 65) })
    {
        const auto [b, p, from, to, perBar, length] = bad;
        VXDPatternBarsAction refused (reader, *rig.events, b, p, from, to, perBar, length);
        EXPECT_FALSE (refused.perform()) << b << " " << p << " " << from << "->" << to;
        // A refused perform has stored nothing to put back, so its undo fails too.
        EXPECT_FALSE (refused.undo());
    }
}

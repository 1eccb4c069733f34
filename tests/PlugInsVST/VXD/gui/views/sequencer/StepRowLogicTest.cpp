/*
 * Checks the rules behind a row of 16 step buttons, from a mouse position to what the buttons
 * show. StepGrid turns pixels into a column, an edit band and a step; StepPaintStroke decides
 * which columns a drag changes; StepToggleRule turns one such change into the step key or an
 * undoable edit; StepButtonStates gives the look of a page. The classes are tested apart, and
 * state such as the lit steps is handed in by the caller.
 */
#include "VXD/commands/VXDPatternAction.h"
#include "VXD/gui/views/sequencer/StepButtonStates.h"
#include "VXD/gui/views/sequencer/StepGrid.h"
#include "VXD/gui/views/sequencer/StepPaintStroke.h"
#include "VXD/gui/views/sequencer/StepToggleRule.h"

#include <gtest/gtest.h>

#include <map>

using namespace NORVELL_VEXEL;

TEST (StepGridTest, ColumnsAreFortyPixelsFromXOneAndOnlyTheMiddleBandEdits)
{
    // Column = (x - 1) / 40, held within 0 to 15: 600 gives 14, while 641 would give 16 and is
    // pulled back to 15.
    const std::pair<int, int> columns[] = { { -20, 0 }, { 0, 0 }, { 1, 0 }, { 40, 0 }, { 41, 1 }, { 600, 14 }, { 641, 15 }, { 700, 15 } };
    for (const auto& [x, column] : columns)
        EXPECT_EQ (StepGrid::ColumnAt (x), column) << x;

    const int height = 59;
    const std::pair<int, bool> band[] = { { 0, false }, { 14, false }, { 15, true }, { 55, true }, { 56, false }, { 58, false } };
    for (const auto& [y, edits] : band)
        EXPECT_EQ (StepGrid::IsInEditBand (y, height), edits) << y;

    EXPECT_EQ (StepGrid::ButtonBounds (3), juce::Rectangle<int> (121, 0, 40, 59));
    EXPECT_EQ (StepGrid::StepOf (5, 2), 37);
    EXPECT_FLOAT_EQ (StepGrid::PressValue (0, 100), 1.0f);
    EXPECT_FLOAT_EQ (StepGrid::PressValue (150, 100), 0.0f);
}

// A stroke from an unlit step over lit and unlit ones: the unlit ones light,
// the lit ones are left, and coming back over the press column changes nothing.
TEST (StepPaintStrokeTest, AStrokeGivesEachColumnThePressColumnsNewStateOnce)
{
    std::map<int, bool> lit { { 3, true }, { 4, true }, { 6, true }, { 7, true } };
    StepPaintStroke stroke;
    std::vector<std::pair<int, bool>> toggles;
    // Plays the part of the caller: the stroke gets the lit states as they are now and its answer
    // is written back, so column 2 reads lit from the second move on, yet the stroke must go on
    // lighting.
    const auto move = [&] (int column) {
        if (const auto t = stroke.At (column, lit[stroke.GetPressColumn()], lit[column]))
        {
            lit[t->column] = t->on;
            toggles.emplace_back (t->column, t->on);
        }
    };
    stroke.Begin (2);
    for (const int column : { 2, 2, 3, 4, 5, 6, 7, 8, 8, 7, 2 })
        move (column);
    stroke.End();
    EXPECT_EQ (toggles, (std::vector<std::pair<int, bool>> { { 2, true }, { 5, true }, { 8, true } }));
    EXPECT_FALSE (stroke.IsActive());
    EXPECT_FALSE (stroke.At (4, true, false).has_value()) << "no stroke, no edit";

    // From a lit step the stroke clears.
    stroke.Begin (3);
    EXPECT_EQ (stroke.At (3, true, true)->on, false);
    lit[3] = false;
    const auto next = stroke.At (4, false, true);
    ASSERT_TRUE (next.has_value());
    EXPECT_EQ (next->column, 4);
    EXPECT_FALSE (next->on);
}

TEST (StepToggleRuleTest, TheSelectedDrumsClickIsTheStepKeyElseAnUndoableTrigOrAccent)
{
    StepToggleRule::Context c;
    c.track = 3;
    c.selectedDrum = 3;
    c.page = 1;
    c.oldVelocity = 90;
    c.oldAccent = 1;
    EXPECT_TRUE (StepToggleRule::Decide (5, true, c).stepKey);
    // The unary plus turns each lambda into a plain function pointer; without it the braced list
    // would hold different types and the loop would not compile.
    for (auto change : { +[] (StepToggleRule::Context& x) { x.padMode = StepToggleRule::padSelectMode; },
                         +[] (StepToggleRule::Context& x) { x.tuneMode = true; }, +[] (StepToggleRule::Context& x) { x.songMode = true; },
                         +[] (StepToggleRule::Context& x) { x.selectedDrum = 4; } })
    {
        StepToggleRule::Context other = c;
        change (other);
        EXPECT_FALSE (StepToggleRule::Decide (5, true, other).stepKey);
    }

    // Track 3 is no longer the selected drum, so the edit path is taken; step 5 on page 1 is 16 +
    // 5 = 21.
    c.selectedDrum = 0;
    StepToggleRule::Edit set = StepToggleRule::Decide (5, true, c);
    EXPECT_EQ (set.actionType, VXDPatternAction::trig);
    EXPECT_EQ (set.step, 21);
    EXPECT_EQ (set.newValue, 64u);
    EXPECT_EQ (set.oldValue, 90u) << "the undo puts the old velocity back";
    EXPECT_EQ (StepToggleRule::Decide (5, false, c).newValue, 0u);

    c.fixedVelocityOn = true;
    c.fixedVelocity = 0.5f;
    // 0.5 x 127 is 63.5, and the fraction is dropped.
    EXPECT_EQ (StepToggleRule::Decide (5, true, c).newValue, 63u);

    // Accent mode wins over the fixed velocity, which is still on, and the old value now comes
    // from oldAccent.
    c.accentMode = true;
    const StepToggleRule::Edit accent = StepToggleRule::Decide (5, false, c);
    EXPECT_EQ (accent.actionType, VXDPatternAction::accent);
    EXPECT_EQ (accent.newValue, 0u);
    EXPECT_EQ (accent.oldValue, 1u);
}

TEST (StepButtonStatesTest, ButtonsAreLitByTheirByteEnabledWithinTheLengthAndMarkedOnBeats)
{
    std::array<uint8_t, 16> bytes {};
    bytes[0] = 100;
    bytes[9] = 1;
    const auto row = StepButtonStates::Compute (0, PatternTiming::FromBytes (5, 12, 4, 4), bytes);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (row[(size_t) i].lit, i == 0 || i == 9) << i;
        EXPECT_EQ (row[(size_t) i].enabled, i < 12) << i;
        EXPECT_EQ (row[(size_t) i].beatMarker, i % 4 == 0) << i;
    }
    // A beat in 6/8 is an eighth, two sixteenth steps, where 4/4 had four.
    const auto later = StepButtonStates::Compute (1, PatternTiming::FromBytes (5, 12, 6, 8), bytes);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FALSE (later[(size_t) i].enabled) << "a 12-step pattern has nothing on page 2";
        EXPECT_EQ (later[(size_t) i].beatMarker, i % 2 == 0) << i;
    }
}

/*
 * Checks the step sequencer's lane helpers as plain functions and small objects, with no view,
 * window or plug-in instance created. The tests follow a lane edit through its stages: the table
 * that describes a lane, pixels turned into slots and values, the writes a tool plans, an offset
 * drag, then the bubble text and the lane menu. The erased value ties several of them together,
 * since it must draw no bar, be skipped by an offset and read as "None". No data is shared between
 * tests, so they can run in any order.
 */
#include "VXD/commands/VXDPatternAction.h"
#include "VXD/gui/views/sequencer/LaneGeometry.h"
#include "VXD/gui/views/sequencer/LaneMenu.h"
#include "VXD/gui/views/sequencer/LaneOffset.h"
#include "VXD/gui/views/sequencer/LaneTable.h"
#include "VXD/gui/views/sequencer/LaneToolPlan.h"
#include "VXD/gui/views/sequencer/LaneValueText.h"
#include "VXD/modules/effects/EffectKnobTable.h"

#include <gtest/gtest.h>

#include <map>

using namespace NORVELL_VEXEL;

TEST (LaneTableTest, LanesHaveTheirSlotsActionsBytesAndErasedValues)
{
    struct Case
    {
        int lane, slots, action;
        float erased;
    };
    using A = VXDPatternAction;
    // Rows sample the edges of each lane group: 6 and 11 bound the sound parameter lanes, 12 and
    // 35 the insert lanes. Lanes up to 35 hold four values per step, 36 to 38 hold one. The erased
    // value is compared as a float, so unset must equal itself; a NaN would fail here.
    const Case cases[] = {
        { 0, 4, A::cutoffAutomation, LaneTable::unset },  { 1, 4, A::resonanceAutomation, LaneTable::unset },
        { 2, 4, A::volumeAutomation, LaneTable::unset },  { 3, 4, A::panAutomation, LaneTable::unset },
        { 4, 4, A::aux1Automation, LaneTable::unset },    { 5, 4, A::aux2Automation, LaneTable::unset },
        { 6, 4, A::firstParameterAutomation, LaneTable::unset }, { 11, 4, A::firstParameterAutomation + 5, LaneTable::unset },
        { 12, 4, A::firstFx1Automation, LaneTable::unset }, { 35, 4, A::firstFx2Automation + 11, LaneTable::unset },
        { 36, 1, A::repeat, 0.0f },                        { 37, 1, A::stepPosition, 128.0f / 255.0f },
        { 38, 1, A::trig, 0.0f },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (LaneTable::SlotsPerStep (c.lane), c.slots) << c.lane;
        EXPECT_EQ (LaneTable::ActionType (c.lane), c.action) << c.lane;
        EXPECT_FLOAT_EQ (LaneTable::ErasedValue (c.lane), c.erased) << c.lane;
    }
    // Lanes just outside 0 to 38 give -1 instead of a neighbouring action.
    EXPECT_EQ (LaneTable::ActionType (39), -1);
    EXPECT_EQ (LaneTable::ActionType (-1), -1);
    // Step lanes have no host parameter. For lane 0 the second argument is added to a base of 191,
    // so index 2 gives 193.
    EXPECT_EQ (LaneTable::HostParameter (38, 0), -1);
    EXPECT_EQ (LaneTable::HostParameter (0, 2), 191 + 2);

    // A byte read back shows as the same byte.
    for (const int lane : { 36, 37, 38 })
        for (int b = 0; b <= (lane == 36 ? 10 : lane == 37 ? 255 : 127); ++b)
            ASSERT_EQ (LaneTable::ToByte (lane, LaneTable::FromByte (lane, (uint8_t) b)), b) << lane;
    // Values beyond 0 to 1 are clamped before they become a byte, so 2.0 gives 127 and not a
    // wrapped number.
    EXPECT_EQ (LaneTable::ToByte (38, 2.0f), 127);
    EXPECT_EQ (LaneTable::ToByte (38, -1.0f), 0);

    // The second argument changes how lane 6 is drawn: 1 selects the pitch layout, 0 the ordinary
    // sub-step bars.
    EXPECT_EQ (LaneTable::GetDisplayKind (6, 1), LaneTable::pitchDisplay);
    EXPECT_EQ (LaneTable::GetDisplayKind (6, 0), LaneTable::subStepBarsDisplay);
    EXPECT_EQ (LaneTable::GetDisplayKind (3, 0), LaneTable::bipolarDisplay);
    EXPECT_EQ (LaneTable::GetDisplayKind (37, 0), LaneTable::centredDisplay);
    EXPECT_EQ (LaneTable::GetDisplayKind (38, 0), LaneTable::stepBarsDisplay);
}

TEST (LaneGeometryTest, PointsGiveSlotsAndValuesAndThePitchLayoutSpansNinetySixPixels)
{
    const int width = 635, height = 114;
    // In the pitch layout the value runs from 1 at y = 7 to 0 at y = 103, which is 96 pixels. The
    // other layouts use the full height.
    EXPECT_FLOAT_EQ (LaneGeometry::MouseToValue (100, 7, width, height, 4, true).value, 1.0f);
    EXPECT_FLOAT_EQ (LaneGeometry::MouseToValue (100, 103, width, height, 4, true).value, 0.0f);
    EXPECT_FLOAT_EQ (LaneGeometry::MouseToValue (100, 0, width, height, 1, false).value, 1.0f);
    EXPECT_FLOAT_EQ (LaneGeometry::MouseToValue (100, 500, width, height, 1, false).value, 0.0f);
    // Points left or right of the lane clamp to the first or last slot, so a drag may leave the
    // view. Sixteen steps give a last slot of 63 with four slots per step and 15 with one.
    EXPECT_EQ (LaneGeometry::MouseToValue (-50, 50, width, height, 4, false).slot, 0);
    EXPECT_EQ (LaneGeometry::MouseToValue (5000, 50, width, height, 4, false).slot, 63);
    EXPECT_EQ (LaneGeometry::MouseToValue (5000, 50, width, height, 1, false).slot, 15);

    EXPECT_TRUE (LaneGeometry::BarOf (0, LaneTable::unset, LaneTable::subStepBarsDisplay, height, 4).isEmpty());
    // Steps are 40 pixels apart and sub-steps 9. Slot 5 is step 1, sub-step 1, so x = 40 + 9 = 49.
    EXPECT_EQ (LaneGeometry::BarOf (5, 1.0f, LaneTable::subStepBarsDisplay, height, 4), juce::Rectangle<int> (49, 0, 8, 114));
    EXPECT_EQ (LaneGeometry::BarOf (5, 0.0f, LaneTable::subStepBarsDisplay, height, 4).getHeight(), 1) << "the lowest value still shows";
    EXPECT_EQ (LaneGeometry::BarOf (2, 0.5f, LaneTable::stepBarsDisplay, height, 1), juce::Rectangle<int> (80, 57, 35, 57));
    EXPECT_EQ (LaneGeometry::BarOf (0, 1.0f, LaneTable::pitchDisplay, height, 4), juce::Rectangle<int> (0, 7, 8, 3));
}

TEST (LaneToolPlanTest, PenLineAndEraserWriteTheirSlotsAndSmartPicksByTheEvent)
{
    const auto slots = [] (const std::vector<LaneToolPlan::Write>& w) {
        std::vector<int> s;
        for (const auto& x : w)
            s.push_back (x.slot);
        return s;
    };
    EXPECT_EQ (slots (LaneToolPlan::SetRange (5, 5, 0.3f, 4, false)), (std::vector<int> { 4, 5, 6, 7 })) << "the pen sets the whole step";
    EXPECT_EQ (slots (LaneToolPlan::SetRange (5, 5, 0.3f, 4, true)), (std::vector<int> { 5 })) << "with Ctrl only its sub-step";
    EXPECT_EQ (slots (LaneToolPlan::SetRange (2, 4, 0.0f, 1, false)), (std::vector<int> { 2, 3, 4 }));

    // Without the fine flag the line is divided by the number of slots, so four slots rise by 0.25
    // and the last stops at 0.75, short of the end value.
    const auto line = LaneToolPlan::DrawLine (0, 3, 0.0f, 1.0f, 1, false);
    // An assertion that ends the test, because the loop below indexes four entries.
    ASSERT_EQ (line.size(), 4u);
    const float want[] = { 0.0f, 0.25f, 0.5f, 0.75f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (line[i].value, want[i]);
    // With the fine flag the last slot takes the end value exactly: slots 0 to 4 give five writes
    // ending at 1.0.
    const auto fine = LaneToolPlan::DrawLine (0, 4, 0.0f, 1.0f, 4, true);
    ASSERT_EQ (fine.size(), 5u);
    EXPECT_FLOAT_EQ (fine.back().value, 1.0f);
    // A drag from right to left is swapped so that lower comes first, and each value travels with
    // its own slot.
    const LaneToolPlan::Range backwards = LaneToolPlan::Order (9, 0.9f, 2, 0.2f);
    EXPECT_EQ (backwards.lower, 2);
    EXPECT_FLOAT_EQ (backwards.lowerValue, 0.2f);
    EXPECT_EQ (backwards.upper, 9);

    using M = juce::ModifierKeys;
    EXPECT_EQ (LaneToolPlan::OperationOf (LaneToolPlan::smart, M (M::rightButtonModifier)), LaneToolPlan::eraser);
    EXPECT_EQ (LaneToolPlan::OperationOf (LaneToolPlan::smart, M (M::shiftModifier)), LaneToolPlan::line);
    EXPECT_EQ (LaneToolPlan::OperationOf (LaneToolPlan::smart, M (M::altModifier)), LaneToolPlan::offset);
    EXPECT_EQ (LaneToolPlan::OperationOf (LaneToolPlan::smart, M()), LaneToolPlan::pen);
    // Modifiers choose the operation for the smart tool; here Alt leaves the line tool as it is.
    EXPECT_EQ (LaneToolPlan::OperationOf (LaneToolPlan::line, M (M::altModifier)), LaneToolPlan::line);
}

TEST (LaneOffsetTest, AnOffsetMovesItsRangeKeepsUnsetValuesAndScalesVelocities)
{
    std::map<int, float> store; // step x 4 + sub
    for (int s = 0; s < 64; ++s)
        store[s * 4] = s == 20 ? LaneOffset::unset : 0.5f;
    // The count check keeps a read from adding an entry: indexing a missing key in the map would
    // create a 0.0, which would then look like a set value.
    const auto read = [&] (int step, int sub) { return store.count (step * 4 + sub) ? store[step * 4 + sub] : LaneOffset::unset; };
    const auto write = [&] (int step, int sub, float v) { store[step * 4 + sub] = v; };

    LaneOffset pageOnly;
    pageOnly.Begin (100, 1, false, 1, false, read);
    // The callback runs once for each value that moves. Page 1 covers steps 16 to 31, and step 20
    // is unset, which leaves 15.
    int shown = 0;
    pageOnly.Drag (50, 100, [&] (int, float) { ++shown; });
    EXPECT_EQ (shown, 15) << "the page's set values, not the unset one";
    // Dragging from 100 up to 0 over a height of 100 adds 1.0, so 0.5 becomes 1.5 and is stored as
    // 1.0.
    pageOnly.Drag (0, 100, [] (int, float) {});
    pageOnly.Finish (write);
    EXPECT_FLOAT_EQ (store[16 * 4], 1.0f) << "clamped when written";
    EXPECT_FLOAT_EQ (store[20 * 4], LaneOffset::unset);
    EXPECT_FLOAT_EQ (store[0], 0.5f) << "another page is left";
    EXPECT_FALSE (pageOnly.IsActive());

    // This pass reuses the store the first one changed. Steps 0 and 63 lie outside page 1 and
    // still start at 0.5. The drag ends 10 pixels below its start, so both finish at 0.5 - 0.1 =
    // 0.4.
    LaneOffset whole;
    whole.Begin (0, 1, true, 0, false, read);
    whole.Drag (30, 100, [] (int, float) {});
    whole.Drag (10, 100, [] (int, float) {}); // back part of the way: values were kept unclamped
    whole.Finish (write);
    EXPECT_NEAR (store[0], 0.4f, 1.0e-5f);
    EXPECT_NEAR (store[63 * 4], 0.4f, 1.0e-5f);

    std::map<int, float> velocities { { 0, 0.0f }, { 4, 0.5f } };
    const auto readV = [&] (int step, int) { return velocities.count (step * 4) ? velocities[step * 4] : 0.0f; };
    LaneOffset velocity;
    velocity.Begin (100, 1, false, 0, true, readV);
    velocity.Drag (50, 100, [] (int, float) {});
    velocity.Finish ([&] (int step, int, float v) { velocities[step * 4] = v; });
    EXPECT_FLOAT_EQ (velocities[0], 0.0f) << "a velocity of 0 stays 0";
    // Half the height upwards multiplies by 1.5, giving 0.5 x 1.5 = 0.75. A plain added offset
    // would give 1.0 and would also lift the silent step off 0.
    EXPECT_FLOAT_EQ (velocities[4], 0.75f);
}

TEST (LaneValueTextTest, TheBubbleNamesDrumLaneStepAndTheValueAsTheLaneMeansIt)
{
    LaneValueText::Input in;
    in.track = 2;
    in.lane = 0;
    in.slot = 5;
    in.value = 0.3f;
    in.drumKind = 2;
    in.laneName = "Cutoff";
    in.parameterText = "1200 Hz";
    // With four slots per step, slot 5 is step index 1 and sub-step index 1, both shown counting
    // from one.
    EXPECT_EQ (LaneValueText::Make (in), "SD Cutoff\nStep 2  Quarter 2\n1200 Hz");
    in.value = LaneTable::unset;
    // The unset value wins over the parameter text, which still holds "1200 Hz" here.
    EXPECT_EQ (LaneValueText::Make (in).fromLastOccurrenceOf ("\n", false, false), "None");

    // A kind with no name falls back to the track number counted from one, so track 2 reads "Drum
    // 3".
    EXPECT_EQ (LaneValueText::DrumName (2, -1), "Drum 3");
    EXPECT_EQ (LaneValueText::DrumName (2, 0), "Drum 3");
    EXPECT_EQ (LaneValueText::DrumName (2, 99), "Drum 3");
    EXPECT_EQ (LaneValueText::StepLine (38, 0), "Step 1") << "the page's first step is step 1";
    EXPECT_EQ (LaneValueText::ValueLine (3, 0.5f, {}), "centred");
    EXPECT_TRUE (LaneValueText::ValueLine (3, 0.25f, {}).endsWith (" left"));
    EXPECT_TRUE (LaneValueText::ValueLine (3, 1.0f, {}).endsWith (" right"));
    EXPECT_EQ (LaneValueText::ValueLine (38, 1.0f, {}), "127");
    EXPECT_TRUE (LaneValueText::ValueLine (2, 0.5f, {}).endsWith (" db"));
    // Byte 128 is the centre of lane 37 and also its erased value, so an erased step reads as on
    // the grid.
    EXPECT_EQ (LaneValueText::ValueLine (37, 128.0f / 255.0f, {}), "On the grid");
    EXPECT_FALSE (LaneValueText::NeedsParameterText (2, 0.5f));
    EXPECT_TRUE (LaneValueText::NeedsParameterText (0, 0.5f));
}

TEST (LaneMenuTest, TheMenuListsTheStepLanesTheSoundLanesAndEachInsertWithKnobs)
{
    // Finds the first kind from 23 up that has knobs. The insert submenu expected below depends on
    // it, so the test stops if none is found.
    int kindWithKnobs = -1;
    for (int kind = 23; kind < 64 && kindWithKnobs < 0; ++kind)
        if (GetEffectKnobCount (kind, true) > 0)
            kindWithKnobs = kind;
    ASSERT_GE (kindWithKnobs, 0);

    LaneMenu::Source source;
    source.name = [] (int lane) { return "L" + juce::String (lane); };
    source.enabled = [] (int lane) { return lane != 0; };
    source.hasData = [] (int lane) { return lane == 38; };
    source.insert1Kind = 22; // no effect: no submenu
    source.insert2Kind = kindWithKnobs;
    const MenuItems menu = LaneMenu::Build (source);
    // Three step lanes, twelve sound lanes and one insert submenu; the first insert adds nothing.
    // The test stops on a wrong size because the lines below index into the list.
    ASSERT_EQ (menu.items.size(), 3u + 12u + 1u);
    // Ids are the lane plus one, so lane 38 has id 39. That keeps 0 free, which JUCE menus return
    // when dismissed, and LaneOf turns it into -1.
    EXPECT_EQ (menu.items[0].id, 39);
    EXPECT_TRUE (menu.items[0].ticked);
    EXPECT_EQ (menu.items[1].id, 37);
    EXPECT_EQ (menu.items[2].id, 38);
    EXPECT_EQ (menu.items[3].text, "L0 (Disabled)");
    EXPECT_EQ (menu.items[4].text, "L1");
    EXPECT_EQ (menu.items.back().text, "FX2");
    ASSERT_FALSE (menu.items.back().submenu.empty());
    EXPECT_EQ (menu.items.back().submenu[0].id, 35 + 1) << "the insert's mix lane first";
    EXPECT_EQ (LaneMenu::LaneOf (6), 5);
    EXPECT_EQ (LaneMenu::LaneOf (0), -1);
}

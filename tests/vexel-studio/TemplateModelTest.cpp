/*
 * Checks the template in memory: the records a new one starts with, how SetContext chooses a
 * control's current record, and how selecting a context record on a switch or a pad moves other
 * controls. The fixture supplies a new template for each test that uses it. The tests of
 * ControlContext and ControlTables work without one and cover the passing on of a selection to
 * listeners and the naming of controls.
 */
#include "vexel-studio/MidiControlTemplate.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
// One call of SetContext: the control is first put at start, then value and mode are applied, and
// expected is the index it must end on.
struct ContextCase
{
    const char* what;
    int kind;
    int index;
    int start;
    int value;
    int mode;
    int expected;
};

class TemplateModelTest : public ::testing::Test
{
protected:
    MidiControlTemplate midiTemplate;
};
} // namespace

TEST_F (TemplateModelTest, ANewTemplateHasEveryControlAtContextZeroWithDefaultRecords)
{
    int assignments = 0;
    // The extra parameter reaches records that GetRecordCount leaves out: a pad counts 4, but its
    // select record can be fetched at index 4.
    const auto check = [&] (HWControl& control, int extra) {
        EXPECT_EQ (control.GetCurrentIndex(), 0);
        for (int r = 0; r < control.GetRecordCount() + extra; ++r)
        {
            const TemplateRecord* record = control.GetRecord (r);
            ASSERT_NE (record, nullptr);
            // Context selectors carry no MIDI assignment, so the defaults below do not apply to
            // them.
            if (record->recordType == TemplateRecord::contextSelector)
                continue;
            ++assignments;
            EXPECT_EQ (record->messageType, 0);
            EXPECT_EQ (record->channel, 0);
            EXPECT_EQ (record->optionWord, 0);
            EXPECT_EQ (record->GetNumber(), 0);
            EXPECT_EQ (record->GetMinimum(), 0);
            EXPECT_EQ (record->GetMaximum(), 127);
            // The word packs 7-bit fields: 64 << 21 is 0x08000000 and the maximum, 127 << 14, is
            // 0x001FC000. Minimum and number are 0.
            EXPECT_EQ (record->valueWord, 0x081FC000u) << "value 64, field 0";
            EXPECT_EQ (record->controlKind, control.GetKind());
            EXPECT_EQ (record->controlId, control.GetId());
        }
    };
    for (int i = 0; i < ControlTables::switchCount; ++i)
        check (midiTemplate.GetSwitch (i), 0);
    for (int i = 0; i < ControlTables::knobCount; ++i)
        check (midiTemplate.GetKnob (i), 0);
    for (int i = 0; i < ControlTables::padCount; ++i)
        check (midiTemplate.GetPad (i), 1);
    check (midiTemplate.GetTouchPad(), 0);
    // The pads' select records passed the check as well and are not part of assignmentCount, so
    // they are added here.
    EXPECT_EQ (assignments, MidiControlTemplate::assignmentCount + ControlTables::padCount);

    EXPECT_EQ (midiTemplate.GetHeader().version, 1);
    EXPECT_EQ (midiTemplate.GetHeader().GetName(), " New Template  ");
    EXPECT_EQ (midiTemplate.GetKnob (26).GetRecordCount(), 8);
    EXPECT_EQ (midiTemplate.GetKnob (30).GetRecordCount(), 1);
    EXPECT_EQ (midiTemplate.GetPad (3).GetRecord (4)->recordType, TemplateRecord::padSelect);
    EXPECT_EQ (midiTemplate.GetSwitch (40).GetRecord (0)->recordType, TemplateRecord::contextSelector);
}

TEST_F (TemplateModelTest, SetContextFollowsItsModesAndLimits)
{
    // Modes 0 and 4 set the index, mode 1 adds, mode 3 sets it or returns to 0 if it is there
    // already. Mode 2 adds from an even index and subtracts from an odd one: 2 goes to 3 and 3
    // back to 2, while 1 - 5 is below zero and gives 0. Too large an index falls to the last
    // counted record, so 9 gives 3 on a pad; 4 is still accepted there because the select record
    // sits behind the counted ones.
    const ContextCase cases[] = {
        { "pad toggles into Mute", padKind, 0, 0, 2, 3, 2 },
        { "pad toggles back to Trig", padKind, 0, 2, 2, 3, 0 },
        { "pad beyond its select record", padKind, 0, 0, 9, 0, 3 },
        { "pad reaches its select record", padKind, 0, 0, 4, 0, 4 },
        { "pad mode 4 sets", padKind, 1, 2, 1, 4, 1 },
        { "track knob beyond its tracks", knobKind, 26, 0, 9, 0, 7 },
        { "track knob moves on", knobKind, 24, 2, 3, 1, 5 },
        { "track knob back from odd", knobKind, 24, 3, 1, 2, 2 },
        { "track knob on from even", knobKind, 24, 2, 1, 2, 3 },
        { "negative becomes 0", knobKind, 24, 1, 5, 2, 0 },
        { "unknown mode gives 0", knobKind, 24, 5, 1, 7, 0 },
        { "a switch stays at 0", switchKind, 3, 0, 5, 0, 0 },
        { "touch pad on Slicer", touchPadKind, 0, 0, 2, 4, 2 },
        { "touch pad past its records", touchPadKind, 0, 0, 8, 4, 5 },
    };
    for (const auto& c : cases)
    {
        HWControl* control = midiTemplate.GetControl (c.kind, c.index);
        ASSERT_NE (control, nullptr) << c.what;
        // The cases share one template and leave their controls moved, so the starting index is
        // set again and verified before the call under test.
        control->SetContext (c.start, 0);
        ASSERT_EQ (control->GetCurrentIndex(), c.start) << c.what;
        control->SetContext (c.value, c.mode);
        EXPECT_EQ (control->GetCurrentIndex(), c.expected) << c.what;
    }
}

TEST_F (TemplateModelTest, ContextsMoveTheirControls)
{
    // Mute puts every pad on its "Mute" record and back on "Trig" the second time.
    auto& mute = static_cast<ContextSelectorRecord&> (*midiTemplate.GetSwitch (ControlTables::muteSwitch).GetRecord (0));
    mute.Select();
    for (int p = 0; p < ControlTables::padCount; ++p)
        EXPECT_EQ (midiTemplate.GetPad (p).GetCurrentIndex(), 2);
    mute.Select();
    EXPECT_EQ (midiTemplate.GetPad (5).GetCurrentIndex(), 0);

    // Pad 5's select record puts knobs 24 to 29 on track 6.
    midiTemplate.GetPad (5).GetSelectRecord()->Select();
    // Indexes count from 0, so track 6 is index 5.
    for (int k = 24; k < 30; ++k)
        EXPECT_EQ (midiTemplate.GetKnob (k).GetCurrentIndex(), 5) << k;
    // Knob 23 is the last one before the track knobs and must not follow.
    EXPECT_EQ (midiTemplate.GetKnob (23).GetCurrentIndex(), 0);

    // GetRecord hands out the base type, so Select needs the cast. It holds because the record on
    // this switch is a context selector; a switch with an ordinary assignment must not be cast
    // like this.
    static_cast<ContextSelectorRecord&> (*midiTemplate.GetSwitch (ControlTables::rollerSwitch).GetRecord (0)).Select();
    EXPECT_EQ (midiTemplate.GetTouchPad().GetCurrentIndex(), 4);
}

TEST_F (TemplateModelTest, AddressesOutsideTheTablesGiveNoControl)
{
    EXPECT_EQ (midiTemplate.GetControl (4, 0), nullptr);
    EXPECT_EQ (midiTemplate.GetControl (-1, 0), nullptr);
    // The indexes 55, 36 and 8 are one past the last switch, knob and pad.
    EXPECT_EQ (midiTemplate.GetControl (switchKind, 55), nullptr);
    EXPECT_EQ (midiTemplate.GetControl (knobKind, 36), nullptr);
    EXPECT_EQ (midiTemplate.GetControl (padKind, 8), nullptr);
    // There is a single touch pad, so its index is ignored rather than checked.
    EXPECT_EQ (midiTemplate.GetControl (touchPadKind, 77), &midiTemplate.GetTouchPad());
    EXPECT_EQ (midiTemplate.GetPad (0).GetRecord (5), nullptr);
}

TEST (ControlContextTest, AFullContextRefusesAnotherListener)
{
    struct Counter : ContextListener
    {
        int calls = 0;
        void SetContext (int, int) override { ++calls; }
    } a, b, c;
    // Room for two listeners. The third is turned away with -1 and hears nothing of later
    // selections.
    ControlContext context (2);
    EXPECT_EQ (context.AddListener (&a), 0);
    EXPECT_EQ (context.AddListener (&b), 0);
    EXPECT_EQ (context.AddListener (&c), -1);
    context.Select (1, 0);
    EXPECT_EQ (a.calls + b.calls, 2);
    EXPECT_EQ (c.calls, 0);
}

TEST (ControlTablesTest, NamesAndTheirSlots)
{
    EXPECT_EQ (ControlTables::GetSwitchName (0), "Seq 1");
    EXPECT_EQ (ControlTables::GetSwitchName (24), "Ptrn 9");
    EXPECT_EQ (ControlTables::GetSwitchName (44), "1-8/9-16");
    EXPECT_EQ (ControlTables::GetSwitchName (54), "LoopMvPs");
    // Three knobs to a track: 5 / 3 = 1 is track 2, and the remainder 2 is knob 3.
    EXPECT_EQ (ControlTables::GetKnobName (5), "Trk2Knb3");
    EXPECT_EQ (ControlTables::GetKnobName (23), "Trk8Knb3");
    EXPECT_EQ (ControlTables::GetKnobName (35), "Tempo");
    EXPECT_EQ (ControlTables::GetPadName (7), "Pad 8");
    // A short name is filled up with spaces to 7 characters and closed by a zero. One of 8
    // characters takes the whole slot and has no zero, so a slot has to be read with a length.
    const auto seq = ControlTables::GetNameSlot ("Seq 1");
    EXPECT_EQ (std::string (seq.data(), 7), "Seq 1  ");
    EXPECT_EQ (seq[7], 0);
    const auto full = ControlTables::GetNameSlot ("TrackVol");
    EXPECT_EQ (std::string (full.data(), 8), "TrackVol");
}

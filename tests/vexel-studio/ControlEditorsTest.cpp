/*
 * Exercises the rules that pick an editor page's rows, the lists of note and controller names, and
 * four tabbed editors bound to one template document. The rule and name tests call static
 * functions; the fixture tests hand a control to an editor with SetControl, act on its lists and
 * range knobs as a user would, then read the record, the visible rows and the document's changed
 * flag. Edits are sent synchronously, so the record can be read on the next line. Some tests write
 * a record directly, standing in for values that came from a file.
 */
#include "vexel-studio/ControlEditorRules.h"
#include "vexel-studio/ControlKind.h"
#include "vexel-studio/ControlParametersComponent.h"
#include "vexel-studio/ControllerNameList.h"
#include "vexel-studio/FileBasedMidiControlTemplate.h"
#include "vexel-studio/KnobParametersTabbedComponent.h"
#include "vexel-studio/MIDIControlSlider.h"
#include "vexel-studio/NoteNameList.h"
#include "vexel-studio/PadParametersTabbedComponent.h"
#include "vexel-studio/SwitchParametersTabbedComponent.h"
#include "vexel-studio/TouchPadTabbedComponent.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;
using Row = ControlEditorRules::Row;

namespace
{
/** The rows a page shows, as letters: N T # C M A R. */
std::string Shown (uint32_t hidden)
{
    // Letters are looked up by row number, so the string needs one letter for each value below
    // rowCount, in the order of Row. A row added there needs its letter here and in the overload
    // below.
    static const char letters[] = "NT#CMAR";
    std::string shown;
    for (int row = 0; row < ControlEditorRules::rowCount; ++row)
        if (! ControlEditorRules::IsHidden (hidden, (Row) row))
            shown += letters[row];
    return shown;
}

// Reads the components instead of the rule, so a page that computes the right mask but fails to
// apply it is caught. isVisible() is the row's own flag, which is why the page need not be on a
// desktop.
std::string Shown (ControlParametersComponent& page)
{
    static const char letters[] = "NT#CMAR";
    std::string shown;
    for (int row = 0; row < ControlEditorRules::rowCount; ++row)
        if (page.GetRow ((Row) row).isVisible())
            shown += letters[row];
    return shown;
}

/** As a user picks an entry: the list tells its listeners at once. */
void Choose (MIDIControlComboItem& row, int id)
{
    // The synchronous notification runs the page's handler before this call returns; an
    // asynchronous one would leave the record unchanged until messages were pumped. Ids start at 1
    // because a JUCE combo box keeps 0 for "nothing selected".
    row.GetList().setSelectedId (id, juce::sendNotificationSync);
}

// One document shared by an editor of each kind, as a change made through an editor has to show up
// in the document itself.
class ControlEditorsTest : public ::testing::Test
{
protected:
    // The body runs after the document and the editors are built, so the flag afterwards reports
    // only what the test does.
    ControlEditorsTest() { document.setChangedFlag (false); }

    // Declared first so that JUCE is running before the components are constructed and is shut
    // down after they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    // Must stay above the editors: they take it in their constructors, and members are destroyed
    // in reverse order, so it also outlives them.
    FileBasedMidiControlTemplate document;
    SwitchParametersTabbedComponent switches { document };
    KnobParametersTabbedComponent knobs { document };
    PadParametersTabbedComponent pads { document };
    TouchPadTabbedComponent touchPad { document };
};
} // namespace

// Runs the rule without any component, comparing the letters left over once the hidden rows are
// taken out.
TEST (ControlEditorRulesTest, EachMessageTypeShowsItsRows)
{
    struct Case
    {
        int kind;
        bool pressure;
        int type;
        uint16_t option;
        const char* shown;
    };
    // The option word matters only together with the type. Option 1 takes the A row from a switch
    // of type 1 but not from one of type 2. For a knob of type 8, option 0x23 hides R through its
    // low two bits; 0x20 belongs to the acceleration. A knob of type 1 with mode 1 loses both A
    // and R. Type 12, which is in none of the lists checked below, still shows every row.
    const Case cases[] = {
        { switchKind, false, 0, 0, "NT" },       { switchKind, false, 1, 0, "NT#CMAR" },  { switchKind, false, 1, 1, "NT#CMR" },
        { switchKind, false, 2, 1, "NT#CMAR" },  { switchKind, false, 3, 0, "NTA" },      { switchKind, false, 5, 4, "NTA" },
        { padKind, false, 1, 0, "NT#CMAR" },     { padKind, true, 0, 0, "NT" },           { padKind, true, 2, 0, "NT#CR" },
        { padKind, true, 6, 0, "NTCR" },         { padKind, true, 7, 0, "NT#CR" },        { knobKind, false, 0, 0, "NT" },
        { knobKind, false, 2, 0, "NT#CMAR" },    { knobKind, false, 2, 1, "NT#CMA" },     { knobKind, false, 8, 0, "NT#CMAR" },
        { knobKind, false, 8, 0x23, "NT#CMA" },  { knobKind, false, 1, 1, "NT#CM" },      { touchPadKind, false, 0, 0, "NT" },
        { touchPadKind, false, 2, 0, "NT#CMAR" }, { switchKind, false, 12, 0, "NT#CMAR" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Shown (ControlEditorRules::GetHiddenRows (c.kind, c.pressure, c.type, c.option)), c.shown)
            << "kind " << c.kind << (c.pressure ? " pressure" : "") << " type " << c.type << " option " << c.option;

    // The codes have gaps, so an entry's place in the list is not its code: for a knob, code 2
    // stands at index 1 and code 8 at index 2.
    EXPECT_EQ (ControlEditorRules::GetTypeCodes (padKind, true), (std::vector<int> { 0, 2, 6, 7 }));
    EXPECT_EQ (ControlEditorRules::GetTypeCodes (knobKind, false), (std::vector<int> { 0, 2, 8 }));
    // The control index counts from 0 and the names from 1, so pad 2 gets "Trig 3".
    EXPECT_EQ (ControlEditorRules::GetTabNames (padKind, 2, 4), (juce::StringArray { "Trig 3", "Press 3", "Mute 3", "Solo 3", "Select 3" }));
    EXPECT_EQ (ControlEditorRules::GetTabNames (touchPadKind, 0, 6)[0], "Filter X");
}

// Checks the ends of both lists and a few entries between them, where an index shifted by one
// would show.
TEST (NameListsTest, NotesAndControllers)
{
    juce::StringArray notes, controllers;
    NoteNameList::Fill (notes);
    ControllerNameList::Fill (controllers);
    // The size is asserted first because a juce::StringArray answers an index out of range with an
    // empty string, which would hide the real cause.
    ASSERT_EQ (notes.size(), 128);
    ASSERT_EQ (controllers.size(), 128);
    EXPECT_EQ (notes[0], "0 - C-2");
    // Octaves start at -2: 60 / 12 is 5, and 5 - 2 gives C3. Likewise 127 is 10 * 12 + 7, the G of
    // octave 8.
    EXPECT_EQ (notes[60], "60 - C3");
    EXPECT_EQ (notes[62], "62- D3");
    EXPECT_EQ (notes[127], "127 - G8");
    EXPECT_EQ (controllers[0], "0 - Bank Select MSB");
    EXPECT_EQ (controllers[3], "3 - Undefined");
    EXPECT_EQ (controllers[71], "71 - Timbre/Harmonic Intens.");
    EXPECT_EQ (controllers[110], "110 - Undefined");
    EXPECT_EQ (controllers[127], "127 - Poly Mode On");
    // 128 values share 64 frames, 0 to 63. The middle value pins down the scaling: plain halving
    // would turn 64 into 32, not 31.
    EXPECT_EQ (MIDIControlSlider::FrameFor (0), 0);
    EXPECT_EQ (MIDIControlSlider::FrameFor (64), 31);
    EXPECT_EQ (MIDIControlSlider::FrameFor (127), 63);
}

TEST_F (ControlEditorsTest, ANewTemplateShowsOnlyTheNameAndTheTypeOff)
{
    switches.SetControl (&document.GetSwitch (0));
    knobs.SetControl (&document.GetKnob (26));
    pads.SetControl (&document.GetPad (1));
    touchPad.SetControl (&document.GetTouchPad());
    // The list type is spelled out because the four pointers have different types and meet only in
    // their base class.
    for (auto* editor : std::initializer_list<ControlParametersTabbedComponent*> { &switches, &knobs, &pads, &touchPad })
        for (int p = 0; p < editor->GetPageCount(); ++p)
        {
            auto& page = *editor->GetPage (p);
            EXPECT_EQ (Shown (page), "NT");
            EXPECT_EQ (page.GetTypeRow().GetList().getText(), "Off");
        }
    EXPECT_EQ (switches.GetPage (0)->GetNameRow().GetText(), "Seq 1");
    // Filling names and lists must not count as an edit. The fixture cleared the flag before the
    // four SetControl calls, so a page that reported its own setup as a change would fail here.
    EXPECT_FALSE (document.hasChangedSinceSaved()) << "showing changes nothing";
}

TEST_F (ControlEditorsTest, TabsFollowTheControlsRecordsAndContext)
{
    // Set before SetControl, since the editor takes its opening tab from the control's current
    // context when it is bound: context 5 opens tab 5, "Track 6".
    document.GetKnob (26).SetContext (5, 0);
    knobs.SetControl (&document.GetKnob (26));
    ASSERT_EQ (knobs.getNumTabs(), 8);
    EXPECT_EQ (knobs.getTabNames()[0], "Track 1");
    EXPECT_EQ (knobs.getTabNames()[7], "Track 8");
    EXPECT_EQ (knobs.getCurrentTabIndex(), 5);
    // Binding the same editor again has to replace the old tabs, here eight of them by a single
    // one.
    knobs.SetControl (&document.GetKnob (30));
    EXPECT_EQ (knobs.getTabNames(), juce::StringArray { "Knob" });
    touchPad.SetControl (&document.GetTouchPad());
    EXPECT_EQ (touchPad.getNumTabs(), 6);
    EXPECT_EQ (touchPad.getTabNames()[0], "Filter X");

    // A pad in its select context opens on its select record; choosing a tab changes no context.
    document.GetPad (4).SetContext (4, 0);
    pads.SetControl (&document.GetPad (4));
    EXPECT_EQ (pads.getCurrentTabIndex(), 4);
    // Compares pointers: the page must edit the pad's own select record, not a copy with equal
    // values.
    EXPECT_EQ (pads.GetPage (4)->GetRecord(), document.GetPad (4).GetSelectRecord());
    pads.setCurrentTabIndex (1);
    EXPECT_EQ (document.GetPad (4).GetCurrentIndex(), 4);
}

TEST_F (ControlEditorsTest, ThePadsPressurePage)
{
    // Record 1 belongs to tab 1, the pressure tab. It is filled before SetControl so that the page
    // has to read it while binding.
    auto& record = *document.GetPad (2).GetRecord (1);
    record.messageType = 6;
    record.channel = 9;
    pads.SetControl (&document.GetPad (2));
    EXPECT_EQ (pads.getTabNames()[1], "Press 3");
    auto& page = *pads.GetPage (1);
    EXPECT_TRUE (page.IsPressurePage());
    // Channels are stored from 0 and shown from 1, so a stored 9 reads "10".
    EXPECT_EQ (page.GetChannelRow().GetList().getText(), "10");
    EXPECT_EQ (page.GetTypeRow().GetList().getText(), "Channel Pressure");
    EXPECT_EQ (Shown (page), "NTCR");
    // The row is hidden for this type, as the missing A above shows, yet its title must already be
    // the one for a pressure page.
    EXPECT_EQ (page.GetThirdRow().GetTitle().getText(), "Action On");
}

// Follows single edits down to the bits, because one option word holds several settings and an
// edit of one must leave the others alone.
TEST_F (ControlEditorsTest, EditsGoStraightIntoTheRecordAndOnlyTheirBits)
{
    knobs.SetControl (&document.GetKnob (3));
    auto& knobPage = *knobs.GetPage (0);
    auto& knob = *document.GetKnob (3).GetRecord (0);
    // The id is the type code plus 1, not the place in the list: id 3 stores code 2, although it
    // is a knob's second entry.
    Choose (knobPage.GetTypeRow(), 3); // "Control Change"
    EXPECT_TRUE (document.hasChangedSinceSaved());
    EXPECT_EQ (knob.messageType, 2);
    EXPECT_EQ (Shown (knobPage), "NT#CMAR");
    // Written behind the page's back, so the next edit must work from the record's present bits
    // and not from what the page last showed.
    knob.optionWord |= 0x0002; // Relative2, as from a file
    Choose (knobPage.GetThirdRow(), 3); // "Fast"
    // Id 3 becomes (3 - 1) << 4 = 0x20 inside the mask 0x30. With the mode bits the word is now
    // 0x22, and the mode chosen next turns it into 0x21.
    EXPECT_EQ (knob.optionWord & 0x30, 0x20);
    EXPECT_EQ (knob.optionWord & 0x03, 0x02) << "the mode bits stay";
    Choose (knobPage.GetModeRow(), 2); // "Relative1"
    EXPECT_EQ (knob.GetMode(), 1);
    EXPECT_EQ (Shown (knobPage), "NT#CMA") << "a relative knob's range goes at once";

    switches.SetControl (&document.GetSwitch (7));
    auto& switchPage = *switches.GetPage (0);
    auto& key = *document.GetSwitch (7).GetRecord (0);
    // Bit 0 is set after binding, and the choices below must carry it along: "Release" adds 0x0004
    // to make 0x0005, and "Push" takes just that bit away again.
    key.optionWord = 0x0001;
    Choose (switchPage.GetTypeRow(), 2); // "Note"
    Choose (switchPage.GetThirdRow(), 2); // "Release"
    EXPECT_EQ (key.optionWord, 0x0005);
    Choose (switchPage.GetThirdRow(), 1); // "Push"
    EXPECT_EQ (key.optionWord, 0x0001);
    EXPECT_EQ (Shown (switchPage), "NT#CMR") << "a gate has no action";
    Choose (switchPage.GetChannelRow(), 16);
    // Id 16 is the last channel and is stored as 15.
    EXPECT_EQ (key.channel, 15);

    // The minimum may pass the maximum; only its bits change.
    const uint32_t before = key.valueWord;
    // The maximum is lowered first so that the minimum then has to pass it. Neither setter may
    // clamp or swap: 100 and 20 are both kept.
    switchPage.GetRangeRow().GetMaximum().GetKnob().setValue (20, juce::sendNotificationSync);
    switchPage.GetRangeRow().GetMinimum().GetKnob().setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (key.GetMinimum(), 100);
    EXPECT_EQ (key.GetMaximum(), 20);
    // The two limits fill seven bits each, bits 7 to 13 and 14 to 20. Masking both fields out of
    // the old and the new word leaves the bits that the two edits must not touch.
    EXPECT_EQ (key.valueWord & ~(0x7fu << 7) & ~(0x7fu << 14), before & ~(0x7fu << 7) & ~(0x7fu << 14));
    EXPECT_EQ (switchPage.GetRangeRow().GetMinimum().GetLabel().getText(), "100");
}

TEST_F (ControlEditorsTest, TheNumberListFollowsTheTypeAndKeepsItsSelection)
{
    auto& record = *document.GetSwitch (9).GetRecord (0);
    // Type and number are in place before binding. 127 is the last entry, the one a list that is
    // filled short or shifted would lose.
    record.messageType = 2;
    record.SetNumber (127);
    switches.SetControl (&document.GetSwitch (9));
    auto& page = *switches.GetPage (0);
    EXPECT_EQ (page.GetNumberRow().GetList().getText(), "127 - Poly Mode On");
    // An edit in another row must not drop the selection in the number list.
    Choose (page.GetChannelRow(), 4);
    EXPECT_EQ (page.GetNumberRow().GetList().getText(), "127 - Poly Mode On");
    // Ids here are the number plus 1, so 61 stores 60. The change of type then swaps controller
    // names for note names while the number stays 60.
    Choose (page.GetNumberRow(), 61);
    Choose (page.GetTypeRow(), 2); // "Note"
    EXPECT_EQ (record.GetNumber(), 60);
    EXPECT_EQ (page.GetNumberRow().GetList().getText(), "60 - C3");
    Choose (page.GetTypeRow(), 4); // "Start"
    EXPECT_EQ (Shown (page), "NTA");

    // Off to controllers: every row at once.
    auto& other = *document.GetSwitch (10).GetRecord (0);
    switches.SetControl (&document.GetSwitch (10));
    // The edits above have already set the flag; without clearing it, the check below would pass
    // whatever this choice did.
    document.setChangedFlag (false);
    Choose (switches.GetPage (0)->GetTypeRow(), 3);
    EXPECT_TRUE (document.hasChangedSinceSaved());
    EXPECT_EQ (other.messageType, 2);
    EXPECT_EQ (Shown (*switches.GetPage (0)), "NT#CMAR");
}

// A file can hold a type that the editor's list lacks. The page must show that as no selection,
// not as some other entry.
TEST_F (ControlEditorsTest, ACodeTheKindDoesNotOfferShowsNothingSelected)
{
    auto& record = *document.GetKnob (4).GetRecord (0);
    record.messageType = 1; // a knob sending notes: only from a file
    record.SetMode (1);
    knobs.SetControl (&document.GetKnob (4));
    auto& page = *knobs.GetPage (0);
    EXPECT_EQ (page.GetTypeRow().GetSelectedId(), 0);
    EXPECT_EQ (page.GetTypeRow().GetList().getTextWhenNothingSelected(), "Please choose");
    // The number list goes by the stored type even though the type list has no entry for it: type
    // 1 gives note names. getItemText takes an index, so 60 is note 60 here, while its id would be
    // 61.
    EXPECT_EQ (page.GetNumberRow().GetList().getItemText (60), "60 - C3");
    EXPECT_EQ (Shown (page), "NT#CM");
}

TEST_F (ControlEditorsTest, SelectingAControlAgainShowsItsStoredRecords)
{
    pads.SetControl (&document.GetPad (0));
    Choose (pads.GetPage (0)->GetTypeRow(), 2);
    pads.SetControl (&document.GetPad (1));
    // Changed while the editor shows another pad, so the tab it opens on must be read afresh when
    // pad 0 returns. The type chosen earlier has to come from the record, as the page has been
    // bound to pad 1 in between.
    document.GetPad (0).SetContext (2, 0);
    pads.SetControl (&document.GetPad (0));
    EXPECT_EQ (pads.GetPage (0)->GetTypeRow().GetList().getText(), "Note");
    EXPECT_EQ (pads.getCurrentTabIndex(), 2);
}

// Mixes thousands of bindings, tab changes and edits, then checks that the document still survives
// its own format and that knob records hold only values an editor can write.
TEST_F (ControlEditorsTest, RandomEditsNeverLeaveARecordOutOfItsFields)
{
    // A fixed seed makes a failing sequence repeat.
    juce::Random random (9931);
    // This array and the counts are indexed by the same kind number that goes to GetControl, so
    // both must keep the order of the kinds.
    ControlParametersTabbedComponent* editors[] = { &switches, &knobs, &pads, &touchPad };
    const int counts[] = { ControlTables::switchCount, ControlTables::knobCount, ControlTables::padCount, 1 };
    for (int kind = 0; kind < 4; ++kind)
        editors[kind]->SetControl (document.GetControl (kind, 0));
    for (int step = 0; step < 4000; ++step)
    {
        const int kind = random.nextInt (4);
        auto& editor = *editors[kind];
        // Of the six outcomes, 0 binds another control, 1 changes the tab and 5 moves a range
        // knob. The remaining 2, 3 and 4 fall to default, so about half the steps pick a list
        // entry.
        switch (random.nextInt (6))
        {
            case 0:
            {
                HWControl* control = document.GetControl (kind, random.nextInt (counts[kind]));
                // Controls without a current record, or whose current record is a context
                // selector, are passed over; the editor then stays on the control it had.
                if (control != nullptr && control->GetCurrentRecord() != nullptr
                    && control->GetCurrentRecord()->recordType != TemplateRecord::contextSelector)
                    editor.SetControl (control);
                break;
            }
            // nextInt needs a bound above zero, hence jmax for an editor without tabs.
            case 1: editor.setCurrentTabIndex (random.nextInt (juce::jmax (1, editor.getNumTabs()))); break;
            case 5:
                if (auto* page = editor.GetPage (random.nextInt (juce::jmax (1, editor.GetPageCount()))))
                    page->GetRangeRow().GetMinimum().GetKnob().setValue (random.nextInt (128), juce::sendNotificationSync);
                break;
            default:
                if (auto* page = editor.GetPage (random.nextInt (juce::jmax (1, editor.GetPageCount()))))
                {
                    MIDIControlComboItem* rows[] = { &page->GetTypeRow(), &page->GetNumberRow(), &page->GetChannelRow(),
                                                     &page->GetModeRow(), &page->GetThirdRow() };
                    // The row is taken whether or not it is visible, so edits to rows the type has
                    // hidden are covered too.
                    auto& list = rows[random.nextInt (5)]->GetList();
                    // An empty list is skipped because nextInt cannot draw from zero items.
                    if (list.getNumItems() > 0)
                        list.setSelectedItemIndex (random.nextInt (list.getNumItems()), juce::sendNotificationSync);
                }
                break;
        }
    }
    const juce::MemoryBlock bytes = document.GetTemplateBytes();
    FileBasedMidiControlTemplate reread;
    // With false the stream reads from the block without copying it, so bytes has to outlive the
    // read.
    ASSERT_TRUE (reread.ReadTemplate (*std::make_unique<juce::MemoryInputStream> (bytes, false)).wasOk());
    EXPECT_TRUE (reread.GetTemplateBytes() == bytes);
    for (int id = 0; id < ControlTables::knobCount; ++id)
        for (int r = 0; r < document.GetKnob (id).GetRecordCount(); ++r)
        {
            const auto& record = *document.GetKnob (id).GetRecord (r);
            EXPECT_LE (record.messageType, 8);
            // 0x33 is 0x30 for the acceleration plus 0x03 for the mode; a bit outside that mask
            // would mean that an edit spilled over.
            EXPECT_EQ (record.optionWord & ~0x33, 0) << "an editor writes only the mode and acceleration";
        }
}

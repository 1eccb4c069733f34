/*
 * Tests the rules behind the item editors and the two editor components that use them, against a
 * simulated controller. A choice in a list runs its handler at once, goes through the link and
 * over the rig's bus, and is read back as four numbers: message kind, parameter, item or index,
 * and value. In the other direction, values enter the model directly or as controller reports, and
 * appear only when SetItem or Update is called. Much of the file guards the border between the
 * two: showing a value must not send it.
 */
#include "MiniTestSupport.h"

#include "vexelmini-studio/ItemEditorRules.h"
#include "vexelmini-studio/VexelMiniGlobalParametersComponent.h"
#include "vexelmini-studio/VexelMiniItemSettingsComponent.h"
#include "vexelmini-studio/VexelMiniItems.h"

#include <gtest/gtest.h>

using namespace NORVELL_MINI;
using namespace mini_test;
using Rules = ItemEditorRules;
using Fields = std::array<int, 4>;

namespace
{
/** The editors on a link connected to the simulated controller. */
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        rig.Search();
        // Google Test allows no fatal assertion in a constructor, as it would need to return, so a
        // failed search is reported here and the test body still runs.
        EXPECT_TRUE (rig.link.IsConnected());
        // The lists get their places from the component's size; the bounds checked in the painting
        // test hold for these sizes.
        editor.setSize (591, 150);
        globals.setSize (375, 150);
        Sent(); // forget the search
    }

    /** The settings messages the controller was sent since the last call. */
    std::vector<Fields> Sent()
    {
        // Work waiting in the message queue runs first, since it may still send something; then
        // the bus is drained. Reading earlier could miss a message and hand it to the next call
        // instead.
        PumpMessages();
        rig.bus.WaitUntilIdle();
        const auto all = rig.SentSettings();
        // The rig's list only grows, so seen marks where the last call stopped and just the part
        // after it is copied.
        std::vector<Fields> fresh (all.begin() + (long) seen, all.end());
        seen = all.size();
        return fresh;
    }

    // Synchronous notification runs the editor's handler before this returns, so no pumping is
    // needed between choosing and checking the editor.
    static void Choose (juce::ComboBox& list, int id) { list.setSelectedId (id, juce::sendNotificationSync); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    // Declared before the editors, which are built on its link, so that it is destroyed after
    // them.
    MiniRig rig;
    VexelMiniItemSettingsComponent editor { rig.link };
    VexelMiniGlobalParametersComponent globals { rig.link };
    size_t seen = 0;
};
} // namespace

TEST (ItemEditorRulesTest, ModesOptionRowsAndNumberTextsFollowTheTables)
{
    // Indexed by the stored mode, which is one less than the entry's id in the mode list. Mode 9,
    // for example, is entry 10 and gives row 3, the switch options; 0 stands for no options.
    const int rows[16] = { 0, 0, 1, 2, 2, 0, 0, 0, 3, 3, 3, 0, 4, 0, 4, 0 };
    for (int mode = 0; mode < 16; ++mode)
        EXPECT_EQ (Rules::GetOptionRow (mode, false), rows[mode]) << mode;
    // The second argument matters for mode 1: false gives row 0 in the table above, true gives the
    // encodings.
    EXPECT_EQ (Rules::GetOptionRow (1, true), Rules::encodingRow);
    EXPECT_EQ (Rules::GetOptionRow (-1, true), -1);

    const struct
    {
        int item;
        // These are entry ids, not stored modes: 13 here means mode 12.
        std::vector<int> enabled;
    } masks[] = { { 41, { 1 } },                        { 75, { 1 } },
                  { 47, { 1, 2, 5 } },                  { 58, { 1, 2, 5, 12, 13, 15 } },
                  { 57, { 1, 2, 8, 9, 10, 12 } },       { 0, { 1, 2, 8, 9, 10, 12 } } };
    // Every entry is checked against the list, so one that is wrongly allowed fails just like one
    // that is wrongly refused. Entry 13 must be open to item 58 and closed to item 57.
    for (const auto& m : masks)
        for (const auto& entry : Rules::GetModeEntries())
            EXPECT_EQ (Rules::IsModeAllowed (m.item, entry.id),
                       std::find (m.enabled.begin(), m.enabled.end(), entry.id) != m.enabled.end())
                << "item " << m.item << " entry " << entry.id;

    // Numbers 17 and 49 lie 32 apart and name the same controller; the upper one carries its low
    // byte and gets the LSB ending.
    const std::pair<int, const char*> texts[] = { { 0, "0 - Bank Select MSB" }, { 3, "3 - Undefined" },
                                                  { 17, "17 - General Purpose Controller 2" },
                                                  { 49, "49 - General Purpose Controller 2 LSB" },
                                                  { 81, "81 - General Purpose Controller 6" }, { 119, "119 - Undefined" },
                                                  { 127, "127 - Poly Mode On" } };
    for (const auto& [n, text] : texts)
        EXPECT_EQ (Rules::GetNumberText (n), juce::String (text));
}

TEST (ItemEditorRulesTest, EveryOptionListReadsBackWhatItSends)
{
    // Packing must be reversible for each entry, or an item shown again would display another
    // choice than the one that was sent.
    for (const auto row : { Rules::encodingRow, Rules::nrpnRow, Rules::switchRow, Rules::holdRow })
        for (int index = 0; index < (int) Rules::GetOptionEntries (row).size(); ++index)
        {
            const int packed = Rules::PackOption (row, index);
            EXPECT_GE (packed, 0);
            EXPECT_LT (packed, 128) << "it travels in 7 bits";
            EXPECT_EQ (Rules::UnpackOption (row, packed), index) << "row " << row << " index " << index;
        }
    // The packed value depends on the row as well as the index: index 1 becomes 64 in the switch
    // row but 16 in the NRPN row.
    EXPECT_EQ (Rules::PackOption (Rules::switchRow, 1), 64);
    EXPECT_EQ (Rules::PackOption (Rules::nrpnRow, 1), 16);
    EXPECT_EQ (Rules::UnpackOption (Rules::encodingRow, 64), -1) << "a gate option on a knob shows no encoding";
}

TEST_F (EditorTest, ChoosingMidiNoteForPad1SendsItsSetAndOffersTheSwitchOptions)
{
    editor.SetItem (60, "Pad1");
    EXPECT_TRUE (Sent().empty());
    Choose (editor.GetModeList(), 10);
    rig.bus.WaitUntilIdle();
    // The search has already put messages on this port, so only the last one is compared. In it
    // 0x01 is the mode parameter, 0x3C is item 60 and 0x09 is the mode of entry 10.
    const auto raw = rig.bus.GetSentMessages (MiniRig::controllerPort).back();
    EXPECT_EQ (std::vector<uint8_t> (raw.getRawData(), raw.getRawData() + raw.getRawDataSize()),
               (std::vector<uint8_t> { 0xF0, 0x00, 0x21, 0x3A, 0x00, 0x43, 0x02, 0x00, 0x01, 0x3C, 0x09, 0xF7 }));
    EXPECT_EQ (editor.GetShownOptionRow(), Rules::switchRow);
    // Drops the mode message just checked, so that the comparison below sees the option message
    // alone.
    Sent();
    Choose (editor.GetOptionList (Rules::switchRow), 2);
    EXPECT_EQ (Sent(), (std::vector<Fields> { { 2, 6, 60, 64 } }));
}

TEST_F (EditorTest, EachListSendsItsParameter)
{
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::maxMsb, 17, 5); // so that "127" is a change
    // List ids start at 1 because JUCE keeps 0 for "nothing selected", so plain values are sent as
    // id minus one: channel entry 20 goes out as 19. Option lists pack their index instead: entry
    // 2 of the NRPN row is index 1 and goes out as 16.
    const struct
    {
        int item;
        juce::ComboBox& list;
        int id;
        Fields sent;
    } cases[] = {
        { 17, editor.GetChannelList(), 20, { 2, 2, 17, 19 } },   // "All"
        { 17, editor.GetNumberList(), 8, { 2, 3, 17, 7 } },      // "7 - Channel Volume"
        { 17, editor.GetMaxList(), 128, { 2, 5, 17, 127 } },
        { 17, editor.GetMinList(), 4, { 2, 4, 17, 3 } },
        { 47, editor.GetOptionList (Rules::encodingRow), 3, { 2, 6, 47, 2 } },
        { 47, editor.GetOptionList (Rules::nrpnRow), 2, { 2, 6, 47, 16 } },
        { 58, editor.GetOptionList (Rules::holdRow), 2, { 2, 6, 58, 64 } },
    };
    for (const auto& c : cases)
    {
        editor.SetItem (c.item, VexelMiniItems::GetName (c.item));
        Choose (c.list, c.id);
        // Exactly one message is expected, so this would also fail if the SetItem call above sent
        // anything by itself.
        EXPECT_EQ (Sent(), (std::vector<Fields> { c.sent })) << c.item << " " << c.list.getName();
    }
}

TEST_F (EditorTest, ContinuousOffersTheEncodingsOnKnobsOnly)
{
    editor.SetItem (47, "Volume");
    Choose (editor.GetModeList(), 2);
    EXPECT_EQ (editor.GetShownOptionRow(), Rules::encodingRow);
    editor.SetItem (24, "Record");
    // A ComboBox does not notify when it is given the id it already shows. Going through entry 5
    // makes entry 2 a real change, whatever mode the item had before.
    Choose (editor.GetModeList(), 5);
    Choose (editor.GetModeList(), 2);
    EXPECT_EQ (editor.GetShownOptionRow(), Rules::noOption);
    Choose (editor.GetModeList(), 13);
    EXPECT_EQ (editor.GetShownOptionRow(), Rules::holdRow);
}

TEST_F (EditorTest, ShowingItemsAndRepliesSendsNothingBack)
{
    // Items of different modes shown one after the other, as replies show them.
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::mode, 61, 9);
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::modeOption, 61, 64);
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::mode, 47, 4);
    rig.link.GetSettings().SetGlobal (VexelMiniSettings::knobAccelerationCurve, 2);
    // Item 61 comes twice: the second visit has to restore its switch options after an item in
    // another option row (47) and one without values (55). The checks below read what this last
    // visit shows.
    for (const int id : { 60, 61, 47, 24, 55, 61 })
        editor.SetItem (id, VexelMiniItems::GetName (id));
    globals.Update();
    EXPECT_TRUE (Sent().empty()) << "what the controller reported is not written back to it";
    // Stored mode 9 shows as entry 10, stored option 64 unpacks to index 1 and shows as entry 2,
    // and curve 2 shows as entry 3.
    EXPECT_EQ (editor.GetModeList().getSelectedId(), 10);
    EXPECT_EQ (editor.GetShownOptionRow(), Rules::switchRow);
    EXPECT_EQ (editor.GetOptionList (Rules::switchRow).getSelectedId(), 2);
    EXPECT_EQ (globals.GetKnobCurveList().getSelectedId(), 3);
}

TEST_F (EditorTest, AnItemWithoutValuesShowsNothingSelectedAndGreysTheModesItMayNotTake)
{
    editor.SetItem (55, "Move Click");
    EXPECT_EQ (editor.GetNameBox().getText(), "Move Click");
    // A selected id of 0 is how JUCE reports that no entry is selected.
    for (auto* list : { &editor.GetModeList(), &editor.GetChannelList(), &editor.GetNumberList(), &editor.GetMinList(),
                        &editor.GetMaxList() })
        EXPECT_EQ (list->getSelectedId(), 0) << list->getName();
    editor.SetItem (59, "TouchPadX");
    EXPECT_TRUE (editor.GetModeList().isItemEnabled (13));
    editor.SetItem (57, "TouchPadTouch");
    EXPECT_FALSE (editor.GetModeList().isItemEnabled (13));
    EXPECT_TRUE (editor.GetModeList().isItemEnabled (10));
    // A stored mode the item may not take is still shown.
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::mode, 41, 9);
    editor.SetItem (41, "1-16");
    EXPECT_EQ (editor.GetModeList().getSelectedId(), 10);
}

TEST_F (EditorTest, TheStoredOptionShowsTheChoiceThatSentIt)
{
    // Choose each entry of each option list, let the controller confirm it, show the item again.
    const struct
    {
        int item, mode;
        Rules::OptionRow row;
    } cases[] = { { 47, 1, Rules::encodingRow }, { 48, 4, Rules::nrpnRow }, { 60, 9, Rules::switchRow }, { 58, 12, Rules::holdRow } };
    for (const auto& c : cases)
    {
        // Written straight into the model, so the matching option row appears without a mode
        // message being sent first.
        rig.link.GetSettings().SetItemValue (VexelMiniSettings::mode, c.item, c.mode);
        for (int index = 0; index < (int) Rules::GetOptionEntries (c.row).size(); ++index)
        {
            editor.SetItem (c.item, VexelMiniItems::GetName (c.item));
            // Fatal on purpose: choosing from a row that is not shown would make the rest of the
            // case meaningless.
            ASSERT_EQ (editor.GetShownOptionRow(), c.row);
            Choose (editor.GetOptionList (c.row), index + 1);
            rig.bus.WaitUntilIdle(); // the controller's confirmation reaches the model
            // Reloads the lists from the model, so the check below covers the whole round trip. In
            // the switch row, index 1 travels as 64 and must come back as index 1, not merely stay
            // as it was clicked.
            editor.SetItem (c.item, VexelMiniItems::GetName (c.item));
            EXPECT_EQ (editor.GetOptionList (c.row).getSelectedItemIndex(), index) << "item " << c.item;
        }
    }
}

TEST_F (EditorTest, GlobalCurvesAreSentAtOnceAndShownFromTheModel)
{
    Choose (globals.GetKnobCurveList(), 3);
    Choose (globals.GetPadCurveList(), 1);
    EXPECT_EQ (Sent(), (std::vector<Fields> { { 2, 65, 4, 2 }, { 2, 65, 3, 0 } }));
    rig.controller->ReportSetting (65, 3, 2);
    rig.bus.WaitUntilIdle();
    // The report has reached the model by now; the list follows with this call. The knob curve
    // keeps entry 3 because the report named index 3, the pad curve, and not index 4.
    globals.Update();
    EXPECT_EQ (globals.GetPadCurveList().getSelectedId(), 3);
    EXPECT_EQ (globals.GetKnobCurveList().getSelectedId(), 3);
    EXPECT_TRUE (Sent().size() == 0);
}

TEST (EditorWithoutControllerTest, AChangeSendsNothingAndTheChoiceStays)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    MiniRig rig;
    // Has to precede the search: a controller that stays silent is never found, so the link
    // remains unconnected.
    rig.controller->SetAnswersIdentity (false);
    rig.Search();
    VexelMiniItemSettingsComponent editor { rig.link };
    editor.SetItem (17, "Pattern");
    editor.GetChannelList().setSelectedId (5, juce::sendNotificationSync);
    rig.bus.WaitUntilIdle();
    EXPECT_TRUE (rig.SentSettings().empty());
    EXPECT_EQ (editor.GetChannelList().getSelectedId(), 5);
    // This editor never gets a SetItem call, so it shows the placeholder text in place of an item
    // name.
    VexelMiniItemSettingsComponent fresh { rig.link };
    EXPECT_EQ (fresh.GetNameBox().getText(), Rules::noItemText);
    fresh.GetModeList().setSelectedId (2, juce::sendNotificationSync); // no item shown: nothing to send
}

TEST_F (EditorTest, PaintingShowsTheNameBoxAndTheLists)
{
    editor.SetItem (60, "Pad1");
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    const juce::Colour name = shot.getPixelAt (200, 44);
    EXPECT_GT (name.getRed(), name.getBlue()) << "the name box is pink";
    EXPECT_EQ (editor.GetModeList().getBounds(), juce::Rectangle<int> (331, 32, 120, 24));
    EXPECT_EQ (editor.GetNumberList().getBounds(), juce::Rectangle<int> (331, 64, 240, 24));
    const auto globalShot = globals.createComponentSnapshot (globals.getLocalBounds());
    EXPECT_EQ (globalShot.getWidth(), 375);
    EXPECT_EQ (globals.GetPadCurveList().getBounds(), juce::Rectangle<int> (140, 90, 200, 24));
}

TEST_F (EditorTest, RandomChoicesItemsAndRepliesNeverBreakTheEditors)
{
    // Fixed seed, so a failing sequence can be repeated. Nothing is compared in the loop; the test
    // passes by getting through all 3000 steps.
    juce::Random random (1063);
    for (int step = 0; step < 3000; ++step)
    {
        switch (random.nextInt (6))
        {
            // Gives ids from -5 to 84, so some lie below the first item and some beyond the last.
            case 0: editor.SetItem (random.nextInt (90) - 5, "x"); break;
            case 1: Choose (editor.GetModeList(), random.nextInt (17)); break;
            // Rows 1 to 4 are the real option lists, leaving out 0 for no options. The row need
            // not be the one on show.
            case 2: Choose (editor.GetOptionList ((Rules::OptionRow) (1 + random.nextInt (4))), random.nextInt (5)); break;
            // Ids run from 0, which clears the list, to 129, one past the 128 that stands for
            // value 127.
            case 3: Choose (random.nextBool() ? editor.GetNumberList() : editor.GetMaxList(), random.nextInt (130)); break;
            case 4: Choose (random.nextBool() ? globals.GetKnobCurveList() : globals.GetPadCurveList(), random.nextInt (5)); break;
            default:
                // There is no wait after the report, so later choices may run while replies are
                // still on their way.
                rig.controller->ReportSetting (1 + random.nextInt (6), random.nextInt (80), random.nextInt (128));
                globals.Update();
                break;
        }
        if (step % 500 == 0)
            editor.createComponentSnapshot (editor.getLocalBounds());
    }
    // Lets outstanding messages finish before the fixture takes the editors and the rig down.
    rig.bus.WaitUntilIdle();
    SUCCEED();
}

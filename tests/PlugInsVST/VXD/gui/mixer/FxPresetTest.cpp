/*
 * Saves, loads, applies and deletes effect presets through panels and checks the XML files they
 * leave in a fresh folder. Panels of all kinds share one store: opening a panel fills its kind's
 * list from the file, and a save writes that list back. The store keeps a kind for as long as a
 * panel of it lives, which is why several tests hold two panels open or close one midway. The last
 * test follows a chosen preset into the attributes a kit keeps for each slot.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestFolder.h"

#include "QuietFxEditorListener.h"
#include "VXD/gui/mixer/FxPresetRules.h"
#include "VXD/gui/mixer/VXDFxPanel.h"
#include "VXD/gui/mixer/VXDFxPresetFile.h"
#include "VXD/gui/mixer/VXDFxPresetStore.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/storage/NorvellPreset.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using QuietListener = QuietFxEditorListener;

class FxPresetTest : public ::testing::Test
{
protected:
    // The folder is set before the slot and the kit, so each panel made here works on files under
    // data. Without a kit a preset can still be applied; there is just nowhere to record the
    // choice.
    std::unique_ptr<VXDFxPanel> Panel (int kind, int strip = 0, int slot = 0, NorvellPreset* kit = nullptr)
    {
        auto panel = std::make_unique<VXDFxPanel> (&gui, &listener, kind);
        panel->SetPresetFolder (data);
        panel->SetSlot (strip, slot, kit);
        return panel;
    }
    juce::String FileText (int kind) const { return VXDFxPresetFile::FileOf (data, kind).loadFileAsString(); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    QuietListener listener;
    juce::File data { FreshTestFolder().string() };
};
} // namespace

TEST_F (FxPresetTest, ASavedPresetIsWrittenAsTheKindsXmlAndReadBack)
{
    // The detune has no factory presets: its file holds only what the user saved.
    auto panel = Panel (96);
    // The values are set without notification, so no parameter is written: what SaveAs stores has
    // to come from the controls themselves.
    panel->GetKnob (0).setValue (0.25, juce::dontSendNotification);
    panel->GetKnob (1).setValue (0.5, juce::dontSendNotification);
    panel->GetKnob (2).setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (panel->SaveAs ("Thick"), "");
    const juce::File file = data.getChildFile ("Fx").getChildFile ("presets.fx96");
    ASSERT_TRUE (file.existsAsFile());
    // The toolkit's own XML: its header and CR LF line ends.
    const juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VexelFxPresets>\r\n"
                                  "  <preset value=\"Thick\" factory=\"0\">\r\n"
                                  "    <param value=\"0.25\" kind=\"0\" id=\"2\"/>\r\n"
                                  "    <param value=\"0.5\" kind=\"0\" id=\"0\"/>\r\n"
                                  "    <param value=\"1.0\" kind=\"0\" id=\"3\"/>\r\n"
                                  "  </preset>\r\n</VexelFxPresets>\r\n";
    // The records follow the order of the panel's knobs, not of their ids: knobs 0, 1 and 2 drive
    // ids 2, 0 and 3.
    EXPECT_EQ (file.loadFileAsString(), expected);

    const auto read = VXDFxPresetFile::Read (file);
    ASSERT_EQ (read.size(), 1u);
    EXPECT_EQ (read[0].name, "Thick");
    EXPECT_FALSE (read[0].factory);
    ASSERT_EQ (read[0].records.size(), 3u);
    EXPECT_EQ (read[0].records[2], (VXDFxPresetRecord { 1.0f, 0, 3 }));

    // A new panel of the kind lists it and applies it to its own slot's knobs.
    panel.reset();
    // With its last panel gone the kind is forgotten, so the next panel has to read the file. The
    // emptied values make sure that the 1.0 found below comes from the preset.
    gui.values.clear();
    auto again = Panel (96, 4, 1);
    EXPECT_EQ (again->GetPresetCombo().getText(), FxPresetRules::noPreset);
    again->GetPresetCombo().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_NEAR (gui.GetParameter (GetFxSlotParamBase (4, 1, true) + 3), 1.0f, 1e-4f);
    again->RebuildPresetList();
    EXPECT_EQ (again->GetPresetCombo().getText(), "Thick");
}

TEST_F (FxPresetTest, TheFactoryPresetsComeFirstAndSoundAsTheTablesSay)
{
    auto crusher = Panel (23);
    const auto& list = VXDFxPresetStore::Get().Presets (23);
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[0].name, "Soft");
    EXPECT_EQ (list[3].name, "Snare_Crusher");
    EXPECT_TRUE (list[0].factory);
    crusher->GetPresetCombo().setSelectedItemIndex (1, juce::sendNotificationSync); // "Damage"
    EXPECT_NEAR (crusher->GetKnob (0).getValue(), 5.0 / 15.0, 1e-6);
    EXPECT_NEAR (crusher->GetKnob (1).getValue(), 1.0, 1e-6);

    auto delay = Panel (28, 3, 0);
    const int base = GetFxSlotParamBase (3, 0, true);
    delay->GetPresetCombo().setSelectedItemIndex (0, juce::sendNotificationSync); // "Classic_Ping-Pong"
    EXPECT_NEAR (gui.GetParameter (base + 3), 0.58f, 1e-3f);
    EXPECT_EQ (gui.GetParameter (base + 0), 1.0f) << "tempo sync on";
    EXPECT_EQ (gui.GetParameter (base + 2), 1.0f) << "ping-pong on";

    // A save writes the factory presets too; they are not listed twice when the file is read again.
    EXPECT_EQ (delay->SaveAs ("Mine"), "");
    delay.reset();
    auto again = Panel (28, 3, 0);
    // Five factory presets and "Mine" make six. If the factory entries read from the file were
    // added to the built-in ones, the list would hold eleven.
    EXPECT_EQ (VXDFxPresetStore::Get().Presets (28).size(), 6u);
    EXPECT_EQ (VXDFxPresetStore::Get().Presets (28).back().name, "Mine");
}

TEST_F (FxPresetTest, NamesAreRefusedWhenTakenOrEmpty)
{
    auto chorus = Panel (95);
    auto delay = Panel (96, 0, 1);
    // Names are compared across the loaded kinds, so both panels have to be open for kind 96 to be
    // refused the name that kind 95 just took.
    EXPECT_EQ (chorus->SaveAs ("Wide"), "");
    EXPECT_EQ (delay->SaveAs ("Wide"), FxPresetRules::nameUsed) << "taken by the other open panel's kind";
    EXPECT_EQ (delay->SaveAs ("   "), FxPresetRules::nameEmpty);
    EXPECT_EQ (delay->SaveAs (" Echo "), "");
    EXPECT_EQ (VXDFxPresetStore::Get().Presets (96).back().name, " Echo ") << "kept as typed";
    delay->DeleteUserPreset (" Echo ");
    // Kind 96 has no factory presets, so removing its one user preset leaves the list empty. The
    // delete rewrites the file as well.
    EXPECT_TRUE (VXDFxPresetStore::Get().Presets (96).empty());
    EXPECT_FALSE (FileText (96).contains ("Echo"));
}

TEST_F (FxPresetTest, AClosingPanelNeverCostsAnotherPanelsSaveItsFilesEntries)
{
    // Two panels of one kind: the first one's end must not empty the store the second saves from.
    auto a = Panel (94, 0, 0);
    EXPECT_EQ (a->SaveAs ("One"), "");
    EXPECT_EQ (a->SaveAs ("Two"), "");
    auto b = Panel (94, 1, 0);
    // The store still has to serve b after this. Had it dropped kind 94 together with a, the next
    // save would write a file holding "Three" alone.
    a.reset();
    EXPECT_EQ (b->SaveAs ("Three"), "");
    const auto read = VXDFxPresetFile::Read (VXDFxPresetFile::FileOf (data, 94));
    ASSERT_EQ (read.size(), 3u);
    EXPECT_EQ (read[0].name, "One");
    EXPECT_EQ (read[2].name, "Three");
    b.reset();
    EXPECT_FALSE (VXDFxPresetStore::Get().IsLoaded (94)) << "the last panel forgets the kind";
}

TEST_F (FxPresetTest, ANameAlsoUsedByAnotherKindSurvivesTheNextSave)
{
    // Both kinds' files hold "Warm"; the second kind to open must still write it back.
    VXDFxPresetFile::Write (VXDFxPresetFile::FileOf (data, 95), { { "Warm", false, { { 0.5f, 0, 0 } } } });
    // The files are written directly, since SaveAs refuses a name that another loaded kind uses.
    // This record reads value 0.25, control kind 3, id 6; the preset's factory mark has to survive
    // too.
    VXDFxPresetFile::Write (VXDFxPresetFile::FileOf (data, 99), { { "Warm", true, { { 0.25f, 3, 6 } } } });
    auto dub = Panel (95);
    auto eq = Panel (99, 0, 1);
    EXPECT_EQ (eq->SaveAs ("Hall"), "");
    const auto read = VXDFxPresetFile::Read (VXDFxPresetFile::FileOf (data, 99));
    // "Warm" came from the file and "Hall" from the save. If loading skipped a name known from
    // another kind, this save would erase "Warm" from the file.
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[0].name, "Warm");
    EXPECT_TRUE (read[0].factory);
}

TEST_F (FxPresetTest, ValuesFromAFileAreKeptToEachControl)
{
    const int base = GetFxSlotParamBase (2, 0, true);
    // Each record leaves its range in a different way: 7 is above the top, -3 is below the floor,
    // and NaN compares false with both bounds, so plain comparisons would let it through.
    VXDFxPresetFile::Write (VXDFxPresetFile::FileOf (data, 88),
                            { { "Wild", false, { { 7.0f, 0, 0 }, { -3.0f, 0, 5 }, { std::numeric_limits<float>::quiet_NaN(), 0, 1 } } } });
    VXDFxPresetFile::Write (VXDFxPresetFile::FileOf (data, 97), { { "Spin", false, { { 9.0f, 2, 0 }, { 0.5f, 0, 1 } } } });
    auto degrade = Panel (88, 2, 0);
    // After the kind's factory presets.
    degrade->GetPresetCombo().setSelectedItemIndex ((int) VXDFxPresetStore::Get().Presets (88).size() - 1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (gui.GetParameter (base + 0), 1.0f);
    EXPECT_NEAR (degrade->GetKnob (5).getValue(), 0.1, 1e-6) << "the level's floor";
    EXPECT_GE (gui.GetParameter (base + 1), 0.0f);
    auto leslie = Panel (97, 2, 1);
    leslie->GetPresetCombo().setSelectedItemIndex (0, juce::sendNotificationSync);
    // Control kind 2 in a record means a switch. Its value of 9 is held to 2, the last position.
    EXPECT_EQ (leslie->GetSwitch (0).GetIndex(), 2) << "a position the switch has";

    // Damaged and foreign files load nothing; a param without attributes reads as {-1, -1, -1}.
    const juce::File damaged = VXDFxPresetFile::FileOf (data, 89);
    damaged.replaceWithText ("<VexelFxPresets><preset value=\"x\"><param/></preset>");
    EXPECT_TRUE (VXDFxPresetFile::Read (damaged).empty());
    damaged.replaceWithText ("<Other/>");
    EXPECT_TRUE (VXDFxPresetFile::Read (damaged).empty());
    damaged.replaceWithText ("<VexelFxPresets><preset value=\"x\"><param/><other/></preset><preset/></VexelFxPresets>");
    const auto read = VXDFxPresetFile::Read (damaged);
    // Both preset elements count, even the one with neither name nor records; the unknown child
    // beside the param is passed over.
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[0].records, (std::vector<VXDFxPresetRecord> { { -1.0f, -1, -1 } }));
    EXPECT_TRUE (read[1].records.empty());
}

TEST_F (FxPresetTest, TheKitRecordsTheAppliedPresetAndWhetherTheUserChangedItSince)
{
    // Each way a user changes a control. Applying a preset sets the controls
    // as a user would, and marks nothing; the first change after it marks the
    // slot's preset modified, the later ones write nothing more.
    using Change = std::function<void (VXDFxPanel&)>;
    // Each row pairs a change with a kind that has such a control; the pad rows dereference
    // GetVowelPad and so need kind 98. A change runs twice per round, so the toggle flips and the
    // switch steps on from wherever it stands.
    const struct
    {
        const char* what;
        int kind;
        Change change;
    } changes[] = {
        { "a knob's drag", 28, [] (VXDFxPanel& p) {
             // Press and release at one point already count as a change, with no movement between
             // them.
             MouseEvents mouse (p.GetKnob (0));
             p.GetKnob (0).mouseDown (mouse.Press (10.0f, 10.0f));
             p.GetKnob (0).mouseUp (mouse.Release (10.0f, 10.0f));
         } },
        { "a toggle's click", 28, [] (VXDFxPanel& p) { p.GetToggle (0).setToggleState (! p.GetToggle (0).getToggleState(), juce::sendNotificationSync); } },
        { "a switch's move", 97, [] (VXDFxPanel& p) { p.GetSwitch (0).SetIndex ((p.GetSwitch (0).GetIndex() + 1) % p.GetSwitch (0).GetPositionCount(), true); } },
        { "a vowel's drag", 98, [] (VXDFxPanel& p) { p.GetVowelPad()->GetVowel (1).WritePosition(); } },
        { "the dot's drag", 98, [] (VXDFxPanel& p) {
             VocalFilterComponentXY& pad = *p.GetVowelPad();
             MouseEvents mouse (pad);
             pad.mouseDown (mouse.Press (30.0f, 30.0f));
             pad.mouseDrag (mouse.Drag (50.0f, 40.0f));
             pad.mouseUp (mouse.Release (50.0f, 40.0f));
         } },
    };
    const juce::String presetNum = "Track_4_FX_1_PresetNum", presetModified = "Track_4_FX_1_PresetModified";
    int saved = 0;
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        NorvellPreset kit { nullptr, "Project", juce::File() };
        // The kit is declared before the panel that is given its address, so it still exists when
        // the panel is destroyed at the end of the round.
        auto panel = Panel (c.kind, 4, 1, &kit);
        // A round needs a preset to apply. The counter gives each one saved here a name of its
        // own, "Own 1", then "Own 2".
        if (VXDFxPresetStore::Get().Presets (c.kind).empty())
        {
            ASSERT_EQ (panel->SaveAs ("Own " + juce::String (++saved)), "");
        }
        juce::ComboBox& combo = panel->GetPresetCombo();
        const int last = combo.getNumItems() - 1;
        const auto apply = [&] {
            // Selecting the item that is already selected sends no change. Other text deselects it
            // first, so the second apply counts as a new choice.
            combo.setText (FxPresetRules::noPreset, juce::dontSendNotification); // a choice, even of the shown preset
            combo.setSelectedItemIndex (last, juce::sendNotificationSync);
        };

        apply();
        // Item ids start at 1, because 0 means no selection in a combo box: the item at index 4 is
        // recorded as "5".
        EXPECT_EQ (kit.GetAttribute (presetNum), juce::String (last + 1)) << "the combo's item id";
        EXPECT_EQ (kit.GetAttribute (presetModified), "False");
        EXPECT_NE (combo.getText(), FxPresetRules::noPreset);

        c.change (*panel);
        EXPECT_EQ (kit.GetAttribute (presetModified), "True");
        EXPECT_EQ (combo.getText(), FxPresetRules::noPreset);

        // A marker shows whether the attribute is written again: a second "True" would look just
        // like the first, but it would replace "seen".
        kit.SetAttribute (presetModified, "seen", false);
        c.change (*panel);
        EXPECT_EQ (kit.GetAttribute (presetModified), "seen") << "only the first change after a preset is recorded";

        apply();
        EXPECT_EQ (kit.GetAttribute (presetModified), "False") << "a preset applied again starts over";
    }
}

/*
 * Checks the tree that shows a sample instrument as groups, zones and samples. The fixture writes
 * slot records for track 2, and the view builds its items from them; menu choices and moves go to
 * a sample editor that changes some of those records, after which the tree is read again. An item
 * is named after the slot it lies in, not after the group, zone or sample number stored there, so
 * gaps between slots stay visible in the names. In the editor calls level 2 is a group and level 3
 * a zone.
 */
#include "InstrumentTestSupport.h"

#include "VXD/gui/instrument/NamedItem.h"
#include "VXD/gui/instrument/SampleInstrumentEditorTreeView.h"
#include "VXD/gui/instrument/SampleTreeRecords.h"

#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using E = VXDSampleInstrumentEditor;

namespace
{
/** A record of `words` words, all slots empty (-1) from `firstSlotByte`. */
void Slots (vexel_test::FakeLayerSamples& fake, int track, int instance, int firstSlotByte, int count,
            std::initializer_list<std::pair<int, int>> filled)
{
    // assign replaces the whole record, so slots filled by an earlier call are gone.
    auto& record = fake.records[{ track, instance }];
    record.assign ((size_t) (firstSlotByte / 2 + count), -1);
    std::memset (record.data(), 0, (size_t) firstSlotByte);
    for (const auto& [slot, number] : filled)
        record[(size_t) (firstSlotByte / 2 + slot)] = (int16_t) number;
}

/** Sample editing whose records follow what it is asked, as the instance's does. */
class StoringSampleEditor : public vexel_test::RecordingSampleEditor
{
public:
    explicit StoringSampleEditor (vexel_test::FakeLayerSamples& records) : records (records) {}

    int AddSampleInstrumentItem (int level, const SampleInstrumentItem& item, int slot) override
    {
        adds.push_back ({ level, slot });
        // Adding at level 3 puts a sample into the given zone. The number 100 + slot keeps clear
        // of sample 12 from the fixture; other levels are logged and refused with -1.
        if (level != 3)
            return -1;
        auto& zone = records.records[{ item.track, item.zone }];
        zone[(size_t) (E::zoneFirstSlotByte / 2 + slot)] = (int16_t) (100 + slot);
        return E::firstSample + 100 + slot;
    }

    void RemoveSampleInstrumentItem (int level, const SampleInstrumentItem& item) override
    {
        removes.push_back ({ level, item.childNumber });
        // Removing at level 3 takes out the zone itself, so it is the group's slot that is
        // emptied. Other levels are only logged, which leaves groups and samples in the records.
        if (level == 3)
        {
            auto& group = records.records[{ item.track, item.group }];
            group[(size_t) (E::groupFirstSlotByte / 2 + item.childNumber)] = -1;
        }
    }

    void MoveSampleInstrumentItem (int parentLevel, const SampleInstrumentItem& source, const juce::Array<int>&,
                                   const SampleInstrumentItem& destination, int childNumber) override
    {
        // Moves are logged only; the records, and hence the tree, stay as they are.
        moves.push_back ({ parentLevel, source.zone, destination.group, childNumber });
    }

    std::vector<std::pair<int, int>> adds, removes;
    std::vector<std::array<int, 4>> moves;
    vexel_test::FakeLayerSamples& records;
};

class SampleInstrumentTreeTest : public ::testing::Test
{
protected:
    SampleInstrumentTreeTest()
    {
        auto source = std::make_unique<vexel_test::FakeLayerSamples>();
        records = source.get();
        // Track 2: group slots 0 and 3 (groups 1 and 5); group 1 holds zones in slots 0 and 3.
        Slots (*records, 2, SampleTreeRecords::instrumentInstance, E::instrumentFirstSlotByte, 8, { { 0, 1 }, { 3, 5 }, { 5, 99 } });
        // The numbers 99 above and 64 here lie past their pools, so those slots must give no
        // items.
        Slots (*records, 2, E::firstGroup + 1, E::groupFirstSlotByte, 64, { { 0, 4 }, { 3, 6 }, { 7, 64 } });
        Slots (*records, 2, E::firstGroup + 5, E::groupFirstSlotByte, 64, {});
        Slots (*records, 2, E::firstZone + 4, E::zoneFirstSlotByte, 36, { { 1, 12 } });
        Slots (*records, 2, E::firstZone + 6, E::zoneFirstSlotByte, 36, {});
        reinterpret_cast<uint8_t*> (records->records[{ 2, E::firstZone + 4 }].data())[E::zoneSelectionModeByte] = 4;
        records->SetSample (2, 12, 0.0f, 0.0f, false);
        // SetSample stored 1 for forward; clearing the word with the flag byte gives the record a
        // direction of 0 instead.
        records->records[{ 2, E::firstSample + 12 }][(size_t) E::sampleRangeFlagByte / 2] = 0;
        editor = std::make_unique<StoringSampleEditor> (*records);
        view = std::make_unique<SampleInstrumentEditorTreeView> (std::move (source), editor.get());
        view->setSize (800, 600);
    }

    // A change can rebuild the tree and replace its items, so fetch an item again afterwards
    // instead of keeping the reference.
    NamedItem& Instrument (int track) { return *view->GetRoot().GetChildItems()[track]; }
    static juce::StringArray Names (const NamedItem& item)
    {
        juce::StringArray names;
        for (NamedItem* child : item.GetChildItems())
            names.add (child->getUniqueName());
        return names;
    }
    // Child items and rows share one list of sub-items; the cast skips what is not a row. Gives
    // null when no caption matches.
    static ParamItem* Row (NamedItem& item, const juce::String& caption)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* row = dynamic_cast<ParamItem*> (item.getSubItem (i)); row != nullptr && row->GetCaption() == caption)
                return row;
        return nullptr;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    // Points into the source that the view receives. The view is declared last and so is destroyed
    // before the editor it was given.
    vexel_test::FakeLayerSamples* records = nullptr;
    std::unique_ptr<StoringSampleEditor> editor;
    std::unique_ptr<SampleInstrumentEditorTreeView> view;
};
} // namespace

TEST_F (SampleInstrumentTreeTest, NamesAreTheSlotsTheRecordsHoldGapsIncluded)
{
    EXPECT_EQ (view->GetRoot().GetChildItems().size(), 16);
    EXPECT_EQ (Names (Instrument (2)), juce::StringArray ({ "Group0", "Group3" })) << "a group number past the pool is no item";
    NamedItem& group = *Instrument (2).GetChildItems()[0];
    EXPECT_EQ (Names (group), juce::StringArray ({ "Zone0", "Zone3" }));
    NamedItem& zone = *group.GetChildItems()[0];
    // Zone0 lies in slot 0 but is zone number 4, and its instance comes from the number.
    EXPECT_EQ (zone.GetInstance(), E::firstZone + 4);
    EXPECT_EQ (Names (zone), juce::StringArray ("Sample1"));
    EXPECT_TRUE (Names (Instrument (0)).isEmpty());

    // The rows show what is stored: selection 4 is "Matrix", a direction of 0 plays forward.
    ASSERT_NE (Row (zone, "Sample Selection:"), nullptr);
    // A choice row counts from 1, so the stored selection 4 shows as 5, and choosing 1 below
    // stores 0.
    EXPECT_EQ (Row (zone, "Sample Selection:")->GetValue(), 5.0);
    NamedItem& sample = *zone.GetChildItems()[0];
    EXPECT_EQ (Row (sample, "Direction:")->GetValue(), 1.0);
    EXPECT_EQ (Row (sample, "Path:")->GetText(), "Click here to choose a file");

    // Choosing "Random" stores 0; an edit names the item's instances.
    Row (zone, "Sample Selection:")->Edit (1);
    ASSERT_EQ (editor->fields.size(), 1u);
    EXPECT_EQ (editor->fields[0].level, 3);
    EXPECT_EQ (editor->fields[0].field, 4);
    EXPECT_EQ (editor->fields[0].value, 0.0);
    // The sample item was fetched before the zone's edit, so an edit must leave the tree's items
    // in place.
    Row (sample, "Start:")->Edit (30);
    EXPECT_EQ (editor->fields[1].sample, E::firstSample + 12);
    EXPECT_EQ (editor->fields[1].field, 8);
}

TEST_F (SampleInstrumentTreeTest, MenusOfferWhatTheItemAllows)
{
    const auto texts = [] (const juce::PopupMenu& menu) {
        juce::StringArray out;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            out.add (it.getItem().text);
        return out;
    };
    // Menus follow the place in the tree: an instrument can only be added to, and a sample can
    // only be removed.
    EXPECT_EQ (texts (Instrument (2).MakeMenu()), juce::StringArray ("Add Group"));
    NamedItem& group = *Instrument (2).GetChildItems()[0];
    EXPECT_EQ (texts (group.MakeMenu()), juce::StringArray ({ "Add Zone", "Remove Group0" }));
    NamedItem& sample = *group.GetChildItems()[0]->GetChildItems()[0];
    EXPECT_EQ (texts (sample.MakeMenu()), juce::StringArray ("Remove Sample1"));

    // A full zone offers only its removal.
    std::initializer_list<std::pair<int, int>> none {};
    Slots (*records, 2, E::firstZone + 6, E::zoneFirstSlotByte, 36, none);
    auto& zone = records->records[{ 2, E::firstZone + 6 }];
    for (int s = 0; s < 36; ++s)
        zone[(size_t) (E::zoneFirstSlotByte / 2 + s)] = (int16_t) (200 + s);
    // The record was changed directly, not through the view, so the tree has to be rebuilt to show
    // it.
    view->RebuildTree();
    NamedItem& full = *Instrument (2).GetChildItems()[0]->GetChildItems()[1];
    EXPECT_EQ (full.GetChildItems().size(), 36);
    EXPECT_EQ (texts (full.MakeMenu()), juce::StringArray ("Remove Zone3"));
}

TEST_F (SampleInstrumentTreeTest, AddTakesTheFirstFreeSlotAndRemoveShowsWhatIsLeft)
{
    NamedItem& zone = *Instrument (2).GetChildItems()[0]->GetChildItems()[0];
    // One sample, in slot 1: the child count (1) names a taken slot; slot 0 is free.
    zone.PerformMenuItem (1);
    ASSERT_EQ (editor->adds.size(), 1u);
    EXPECT_EQ (editor->adds[0], (std::pair<int, int> { 3, 0 }));
    NamedItem& rebuilt = *Instrument (2).GetChildItems()[0]->GetChildItems()[0];
    EXPECT_EQ (Names (rebuilt), juce::StringArray ({ "Sample0", "Sample1" }));

    NamedItem& group = *Instrument (2).GetChildItems()[0];
    group.GetChildItems()[1]->PerformMenuItem (2);
    ASSERT_EQ (editor->removes.size(), 1u);
    // The second number is the zone's slot, 3, not its place in the child list, which is 1.
    EXPECT_EQ (editor->removes[0], (std::pair<int, int> { 3, 3 }));
    EXPECT_EQ (Names (*Instrument (2).GetChildItems()[0]), juce::StringArray ("Zone0"));
}

TEST_F (SampleInstrumentTreeTest, AZoneMovesOntoAnotherGroupOnlyAndASampleNotOntoAGroup)
{
    NamedItem& from = *Instrument (2).GetChildItems()[0];
    NamedItem& to = *Instrument (2).GetChildItems()[1];
    NamedItem& zone = *from.GetChildItems()[1];
    NamedItem& sample = *from.GetChildItems()[0]->GetChildItems()[0];
    EXPECT_FALSE (to.MoveHere (sample));
    EXPECT_FALSE (from.MoveHere (zone)) << "already there";
    EXPECT_TRUE (editor->moves.empty());
    EXPECT_TRUE (to.MoveHere (zone));
    ASSERT_EQ (editor->moves.size(), 1u);
    // Parent level 2, the zone's instance, the target group's instance, and slot 0, the first free
    // one in the empty group 5.
    EXPECT_EQ (editor->moves[0], (std::array<int, 4> { 2, E::firstZone + 6, E::firstGroup + 5, 0 }));
}

TEST_F (SampleInstrumentTreeTest, RandomMenusMovesAndRebuildsLeaveItWhole)
{
    std::mt19937 random (104);
    for (int step = 0; step < 2000; ++step)
    {
        // Each step walks down from the root, going deeper with a chance of two in three, so no
        // item pointer is kept across a rebuild.
        NamedItem* item = &view->GetRoot();
        while (item->GetChildItems().size() > 0 && random() % 3 != 0)
            item = item->GetChildItems()[(int) (random() % (unsigned) item->GetChildItems().size())];
        switch (random() % 4)
        {
            case 0: item->PerformMenuItem (1 + (int) (random() % 2)); break;
            case 1: view->RebuildTree(); break;
            case 2:
            {
                // Group0 is there in every step, because the editor used here removes nothing from
                // the records at the group level. The item moved may be the root, an instrument or
                // the group itself, and MoveHere has to cope with those.
                NamedItem& group = *Instrument (2).GetChildItems()[0];
                group.MoveHere (*item);
                break;
            }
            default: item->setOpen (! item->isOpen()); break;
        }
    }
    EXPECT_EQ (view->GetRoot().GetChildItems().size(), 16);
}

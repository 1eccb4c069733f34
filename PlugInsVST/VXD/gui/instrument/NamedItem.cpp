/*
 * Builds the sample-instrument tree from stored records and turns menu choices, drops and field
 * edits into calls on the listener. An item keeps no copy of its children's data: after an add, a
 * remove or a move, the instrument item above it throws its branch away and reads it again, which
 * deletes the items below it, possibly the one that is running. Addresses are worked out from the
 * parent chain when needed, so an item must be in the tree before it can name itself fully. Field
 * edits go out without a rebuild.
 */
#include "NamedItem.h"

#include "SampleTreeRecords.h"

#include "VXD/commands/SampleEditorListener.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour selectedRow (138, 43, 226);
// Indexed by level, so the order must follow the Level enum. The third column limits the children
// and is also the number of slots searched for a free one.
const NamedItem::Kind kinds[] = {
    { "Root", "Instrument", 16, false },
    { "Instrument", "Group", 8, false },
    { "Group", "Zone", 64, true },
    { "Zone", "Sample", 36, true },
    { "Sample", nullptr, 0, true },
};
// Ids start at 1 because a popup menu returns 0 when it is dismissed.
constexpr int addItem = 1;
constexpr int removeItem = 2;
} // namespace

const NamedItem::Kind& NamedItem::KindOf (int level) { return kinds[juce::jlimit (0, 4, level)]; }

NamedItem::NamedItem (int l, LayerSampleSource* r, SampleEditorListener* s, int t, int i, int inst)
    : level (l), records (r), listener (s), track (t), index (i), instance (inst)
{
    // The field rows go in during construction, so they stand above any samples added to a zone
    // later.
    if (level == zoneLevel || level == sampleLevel)
        AddRows();
}

// The index is the slot, which is unique among siblings. Openness and drag identifiers are both
// built from these names, so a name must stay the same across a rebuild.
juce::String NamedItem::getUniqueName() const { return juce::String (KindOf (level).name) + juce::String (index); }

// Walks up from this item and notes the instance at each level passed. For a sample that fills
// sample, zone and group; for a group only the group, and the other fields keep their defaults.
// The root's track of -1 becomes 0.
SampleInstrumentItem NamedItem::GetAddress() const
{
    SampleInstrumentItem item;
    item.track = juce::jmax (0, track);
    item.childNumber = index;
    for (const NamedItem* at = this; at != nullptr; at = dynamic_cast<const NamedItem*> (at->getParentItem()))
    {
        if (at->level == groupLevel)
            item.group = at->instance;
        else if (at->level == zoneLevel)
            item.zone = at->instance;
        else if (at->level == sampleLevel)
            item.sample = at->instance;
    }
    return item;
}

// The cast drops the field rows, which are sub-items too. Counting sub-items directly would make a
// zone with five rows and 36 samples seem to hold 41 children.
juce::Array<NamedItem*> NamedItem::GetChildItems() const
{
    juce::Array<NamedItem*> items;
    for (int i = 0; i < getNumSubItems(); ++i)
        if (auto* child = dynamic_cast<NamedItem*> (getSubItem (i)))
            items.add (child);
    return items;
}

std::vector<int> NamedItem::GetChildSlots() const
{
    std::vector<int> slots;
    for (NamedItem* child : GetChildItems())
        slots.push_back (child->index);
    return slots;
}

juce::PopupMenu NamedItem::MakeMenu() const
{
    juce::PopupMenu menu;
    const Kind& kind = KindOf (level);
    if (kind.childName != nullptr && GetChildItems().size() < kind.maxChildren)
        menu.addItem (addItem, juce::String ("Add ") + kind.childName);
    if (kind.removable)
        menu.addItem (removeItem, "Remove " + getUniqueName());
    return menu;
}

// Does nothing on the root, so the sixteen instruments stay fixed even if an add is asked for
// there.
void NamedItem::PerformMenuItem (int id)
{
    if (listener == nullptr || level == rootLevel)
        return;
    // Found before the change because the instrument item outlives the rebuild, while this item
    // may not.
    NamedItem* instrumentItem = FindInstrumentItem();
    if (id == addItem)
    {
        // The first slot no child takes: the child count would overwrite a
        // filled slot when an earlier one was emptied.
        const int slot = SampleTreeRecords::FirstFreeSlot (GetChildSlots(), KindOf (level).maxChildren);
        if (slot < 0)
            return;
        // Adding passes the parent's level and address with the new child's slot; removing passes
        // the item's own level and address.
        listener->AddSampleInstrumentItem (level, GetAddress(), slot);
        // Opened before the rebuild, so that the saved openness brings the branch back open with
        // the new child showing.
        setOpen (true);
    }
    else if (id == removeItem && KindOf (level).removable)
        listener->RemoveSampleInstrumentItem (level, GetAddress());
    else
        return;
    // This item may be gone after the rebuild: nothing of it is used after.
    if (instrumentItem != nullptr)
        instrumentItem->RebuildFromRecords();
}

NamedItem* NamedItem::FindInstrumentItem()
{
    for (NamedItem* at = this; at != nullptr; at = dynamic_cast<NamedItem*> (at->getParentItem()))
        if (at->level == instrumentLevel)
            return at;
    return nullptr;
}

void NamedItem::RebuildFromRecords()
{
    if (level == rootLevel)
    {
        for (NamedItem* child : GetChildItems())
            child->RebuildFromRecords();
        return;
    }
    // Groups, zones and samples do not rebuild themselves; callers go through FindInstrumentItem.
    if (level != instrumentLevel || records == nullptr)
        return;
    // Must be saved before the sub-items are deleted. It is matched by unique name afterwards, so
    // an open "Group3" opens again if slot 3 is still filled.
    const auto openness = getOpennessState();
    clearSubItems();
    // The tree takes ownership of each item added. A slot gives the item its index and name, and
    // the instance is what the next level is read with.
    for (const auto& g : SampleTreeRecords::Groups (*records, track))
    {
        auto* group = new NamedItem (groupLevel, records, listener, track, g.slot, g.instance);
        addSubItem (group);
        for (const auto& z : SampleTreeRecords::Zones (*records, track, g.instance))
        {
            auto* zone = new NamedItem (zoneLevel, records, listener, track, z.slot, z.instance);
            group->addSubItem (zone);
            for (const auto& s : SampleTreeRecords::Samples (*records, track, z.instance))
                zone->addSubItem (new NamedItem (sampleLevel, records, listener, track, s.slot, s.instance));
        }
    }
    if (openness != nullptr)
        restoreOpennessState (*openness);
}

// Leaves the tree as it is: a rebuild here would delete the row whose editor is still making the
// call.
void NamedItem::SendField (int field, double value)
{
    if (listener == nullptr)
        return;
    SampleInstrumentItem item = GetAddress();
    listener->SetSampleInstrumentItemField (level, item, field, value);
}

void NamedItem::AddRows()
{
    // Capturing this is sound because the rows are sub-items of this item and are deleted with it.
    auto send = [this] (int field, double value) { SendField (field, value); };
    if (level == zoneLevel)
    {
        const auto zone = records != nullptr ? SampleTreeRecords::ReadZone (*records, track, instance) : SampleTreeRecords::ZoneFields {};
        addSubItem (ParamItem::Slider ("Note Min:", 0, 0, 127, 1, zone.noteMin, send).release());
        addSubItem (ParamItem::Slider ("Note Max:", 1, 0, 127, 1, zone.noteMax, send).release());
        addSubItem (ParamItem::Slider ("Velo Min:", 2, 0, 127, 1, zone.velocityMin, send).release());
        addSubItem (ParamItem::Slider ("Velo Max:", 3, 0, 127, 1, zone.velocityMax, send).release());
        // Combo ids start at 1 and stored modes at 0, so the id is shifted both ways: mode 3 shows
        // id 4, "Velocity", and choosing that sends 3.
        addSubItem (ParamItem::ComboBox ("Sample Selection:", 4, { "Random", "Cyclic", "Stack", "Velocity", "Matrix" }, zone.selection + 1,
                                         [this] (int field, double id) { SendField (field, id - 1); })
                        .release());
        return;
    }
    const auto sample = records != nullptr ? SampleTreeRecords::ReadSample (*records, track, instance) : SampleTreeRecords::SampleFields {};
    const juce::File file = records != nullptr ? records->GetSampleFile (track, instance) : juce::File();
    addSubItem (ParamItem::Label ("id:", 0, juce::String (sample.id)).release());
    addSubItem (ParamItem::TextButton ("Path:", 1, file != juce::File() ? file.getFullPathName() : juce::String ("Click here to choose a file"),
                                       send)
                    .release());
    addSubItem (ParamItem::Slider ("Base Pitch:", 2, -24, 24, 0.1, sample.basePitch, send).release());
    addSubItem (ParamItem::ComboBox ("Pitch Mode:", 3, { "AS_IS", "FOLLOW_KB" }, sample.pitchMode + 1, send).release());
    addSubItem (ParamItem::ComboBox ("Direction:", 4, { "FORWARD", "REVERSE" }, sample.reversed ? 2 : 1, send).release());
    // Field numbers go to the listener as given and are not row positions: this is the sixth row
    // but field 8.
    addSubItem (ParamItem::Slider ("Start:", 8, 0, 100, 1, sample.start, send).release());
    addSubItem (ParamItem::Slider ("End:", 9, 0, 100, 1, sample.end, send).release());
}

void NamedItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (selectedRow);
    g.setColour (juce::Colours::black);
    g.setFont ((float) height * 0.7f);
    g.drawFittedText (getUniqueName(), 4, 0, width - 4, height, juce::Justification::centredLeft, 1, 0.7f);
}

void NamedItem::itemClicked (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        return;
    juce::PopupMenu menu = MakeMenu();
    if (menu.getNumItems() == 0)
        return;
    const int chosen = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options());
    if (chosen != 0)
        PerformMenuItem (chosen);
}

juce::var NamedItem::getDragSourceDescription()
{
    // Groups, zones and samples move; instruments stay where their track is.
    return level >= groupLevel ? juce::var (getItemIdentifierString()) : juce::var();
}

// The drag carries an identifier string and no pointer, so an item deleted by a rebuild during the
// drag is looked up afresh or not found. The cast also refuses field rows.
NamedItem* NamedItem::FindDragged (const juce::DragAndDropTarget::SourceDetails& details) const
{
    juce::TreeView* tree = getOwnerView();
    if (tree == nullptr || ! details.description.isString())
        return nullptr;
    return dynamic_cast<NamedItem*> (tree->findItemFromIdentifierString (details.description.toString()));
}

// Accepts only an item one level below this one, from the same track and under another parent, so
// a zone can go to another group but not to the one it is in.
bool NamedItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const NamedItem* dragged = FindDragged (details);
    return dragged != nullptr && dragged->level == level + 1 && dragged->track == track && dragged->getParentItem() != this;
}

void NamedItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    if (NamedItem* dragged = FindDragged (details))
        MoveHere (*dragged);
}

// Repeats the conditions of isInterestedInDragSource, as it can be called without a drag. Returns
// false, with nothing sent, when they fail or no slot is free.
bool NamedItem::MoveHere (NamedItem& item)
{
    if (listener == nullptr || item.level != level + 1 || item.track != track || item.getParentItem() == this)
        return false;
    const int slot = SampleTreeRecords::FirstFreeSlot (GetChildSlots(), KindOf (level).maxChildren);
    if (slot < 0)
        return false;
    SampleInstrumentItem destination = GetAddress();
    // The address names this item, so its slot is replaced by the one the child will take. A zone
    // in slot 5 moved to a group with slots 0 and 1 filled sends child number 5 and slot 2.
    destination.childNumber = slot;
    juce::Array<int> childNumbers;
    childNumbers.add (item.index);
    listener->MoveSampleInstrumentItem (level, item.GetAddress(), childNumbers, destination, slot);
    // One rebuild covers both the old and the new parent, since they share a track. It may delete
    // this item and the moved one, so neither is used after it.
    if (NamedItem* instrumentItem = FindInstrumentItem())
        instrumentItem->RebuildFromRecords();
    return true;
}

} // namespace NORVELL_VEXEL

#pragma once

#include "ParamItem.h"

#include "VXD/commands/SampleInstrumentItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class LayerSampleSource;
class SampleEditorListener;

/** One node of the sample-instrument tree: the root (level 0), an
    instrument (1), a zone group (2), a zone (3) or a sample (4). Its unique
    name is its name and its index, the slot it takes in its parent's
    record. Every change goes to sample editing; the instrument's branch is
    then read again from the records, so the tree shows what is stored. */
class NamedItem : public juce::TreeViewItem
{
public:
    enum Level
    {
        rootLevel = 0,
        instrumentLevel = 1,
        groupLevel = 2,
        zoneLevel = 3,
        sampleLevel = 4
    };

    struct Kind
    {
        const char* name;
        const char* childName; ///< none for samples
        int maxChildren;
        bool removable;
    };

    static const Kind& KindOf (int level);

    NamedItem (int level, LayerSampleSource* records, SampleEditorListener* listener, int track, int index, int instance);

    int GetLevel() const noexcept { return level; }
    int GetTrack() const noexcept { return track; }
    int GetIndex() const noexcept { return index; }
    int GetInstance() const noexcept { return instance; }
    /** The item as sample editing names it: its track (0-15), the instances on its way and its slot. */
    SampleInstrumentItem GetAddress() const;
    /** The children that are items (not field rows) of the child kind. */
    juce::Array<NamedItem*> GetChildItems() const;
    /** The slots its children take. */
    std::vector<int> GetChildSlots() const;

    /** The right-click menu: "Add <child>" (id 1) below the maximum, "Remove <unique name>" (id 2) when removable. */
    juce::PopupMenu MakeMenu() const;
    /** Performs a chosen menu item. */
    void PerformMenuItem (int id);
    /** Reads its branch again from the records (the root: all sixteen instruments). */
    void RebuildFromRecords();

    juce::String getUniqueName() const override;
    bool mightContainSubItems() override { return level < sampleLevel; }
    int getItemHeight() const override { return 20; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) override;

    /** Moves an item of the child kind under this one, into its first free slot. */
    bool MoveHere (NamedItem& item);

private:
    NamedItem* FindInstrumentItem();
    NamedItem* FindDragged (const juce::DragAndDropTarget::SourceDetails&) const;
    void AddRows();
    void SendField (int field, double value);

    int level;
    LayerSampleSource* records;
    SampleEditorListener* listener;
    int track; ///< 0 to 15; the root's is -1
    int index;
    int instance;
};

} // namespace NORVELL_VEXEL

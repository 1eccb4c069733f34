/*
 * Owns the records, the tree view and the root item, and creates the sixteen instrument items
 * once. Rebuilds replace only what lies below them.
 */
#include "SampleInstrumentEditorTreeView.h"

#include "LayerRecords.h"

namespace NORVELL_VEXEL
{
// Items keep a raw pointer to the records, so that member is declared before the root and outlives
// it.
SampleInstrumentEditorTreeView::SampleInstrumentEditorTreeView (std::unique_ptr<LayerSampleSource> source, SampleEditorListener* listener)
    : records (std::move (source)), root (std::make_unique<NamedItem> (NamedItem::rootLevel, records.get(), listener, -1, 0, -1))
{
    for (int i = 0; i < 16; ++i)
        root->addSubItem (new NamedItem (NamedItem::instrumentLevel, records.get(), listener, i, i, -1));
    tree.setRootItem (root.get());
    tree.setRootItemVisible (false);
    tree.setColour (juce::TreeView::backgroundColourId, juce::Colours::white);
    addAndMakeVisible (tree);
    RebuildTree();
}

// The tree view does not own its root and must let go of it before the root is deleted.
SampleInstrumentEditorTreeView::~SampleInstrumentEditorTreeView() { tree.setRootItem (nullptr); }

void SampleInstrumentEditorTreeView::RebuildTree()
{
    JUCE_ASSERT_MESSAGE_THREAD
    root->RebuildFromRecords();
}

} // namespace NORVELL_VEXEL

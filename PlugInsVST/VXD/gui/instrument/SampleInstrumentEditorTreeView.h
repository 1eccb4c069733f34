#pragma once

#include "NamedItem.h"

#include "VXD/gui/shell/InstrumentWindowFactory.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The sample instruments of the sixteen tracks as a tree: instruments,
    zone groups, zones and samples, with their fields as rows. Items are
    added and removed from their right-click menu and moved by dragging
    them onto another parent of their kind. Message thread only. */
class SampleInstrumentEditorTreeView : public SampleInstrumentTree, public juce::DragAndDropContainer
{
public:
    SampleInstrumentEditorTreeView (std::unique_ptr<LayerSampleSource> records, SampleEditorListener* listener);
    ~SampleInstrumentEditorTreeView() override;

    void RebuildTree() override;
    NamedItem& GetRoot() noexcept { return *root; }
    juce::TreeView& GetTreeView() noexcept { return tree; }

    void resized() override { tree.setBounds (getLocalBounds()); }

private:
    std::unique_ptr<LayerSampleSource> records;
    juce::TreeView tree;
    std::unique_ptr<NamedItem> root;
};

} // namespace NORVELL_VEXEL

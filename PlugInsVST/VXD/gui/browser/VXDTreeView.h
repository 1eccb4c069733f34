#pragma once

#include "VXDFileListTreeItem.h"
#include "VXDFileTreeFileFilter.h"
#include "VXDTreeRowPainter.h"

#include <memory>

namespace NORVELL_VEXEL
{
class VXDRootItem;

/** The disk page's folder tree: "Favorites" and "Disks" under a hidden
    root, on a blue gradient. In the controller's select mode the jog wheel
    moves its selection and its push opens a folder. Drops change nothing. */
class VXDTreeView : public juce::TreeView
{
public:
    static constexpr juce::uint32 background = 0xff0f1d2a;

    VXDTreeView (juce::TimeSliceThread& thread, juce::FileBrowserListener& treeListener);
    ~VXDTreeView() override;

    /** 3790 (turn by -1 or +1) and 3791 (push, 1). */
    void HandleControllerParameter (int id, float value);
    VXDRootItem& GetRoot() const noexcept { return *root; }

    void paint (juce::Graphics& g) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray&, int, int) override {}
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override {}

private:
    VXDFileTreeFileFilter filter;
    VXDTreeRowPainter painter;
    std::unique_ptr<VXDRootItem> root;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "VXDFileListTreeItem.h"

namespace NORVELL_VEXEL
{
/** A node of the folder tree ("Favorites", "Disks"): it always offers to
    open, and a double click opens or closes it. */
class VXDDirectoryOwnerItem : public juce::TreeViewItem
{
public:
    VXDDirectoryOwnerItem (const juce::String& name, const juce::String& text, const VXDFileListTreeItem::Context& context)
        : name (name), text (text), context (context)
    {
    }
    ~VXDDirectoryOwnerItem() override { clearSubItems(); }

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return name; }
    int getItemHeight() const override { return 20; }
    bool canBeSelected() const override { return true; }
    void itemDoubleClicked (const juce::MouseEvent&) override { setOpen (! isOpen()); }
    void paintItem (juce::Graphics& g, int width, int height) override;

protected:
    juce::String name, text;
    VXDFileListTreeItem::Context context;
};

} // namespace NORVELL_VEXEL

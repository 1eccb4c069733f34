#pragma once

#include "VXDFileListTreeItem.h"

namespace NORVELL_VEXEL
{
/** A file-system root under "Disks": scanned only once it is opened. */
class VXDDiskContentItem : public VXDFileListTreeItem
{
public:
    VXDDiskContentItem (const juce::File& root, const Context& context) : VXDFileListTreeItem (root, nullptr, 0, context, true)
    {
        showDetails = false;
    }

    bool IsTopFolder() const override { return true; }
    bool IsScanned() const noexcept { return GetSubList() != nullptr; }
    juce::String getUniqueName() const override { return GetText(); }
    /** Unscanned, it may hold anything. */
    bool mightContainSubItems() override { return ! IsScanned() || VXDFileListTreeItem::mightContainSubItems(); }
    void itemOpennessChanged (bool) override
    {
        Scan();
        RebuildSubItems();
    }

protected:
    juce::String GetText() const override { return folder.getFileName().isNotEmpty() ? folder.getFileName() : folder.getFullPathName(); }
};

} // namespace NORVELL_VEXEL

#pragma once

#include "VXDFileListTreeItem.h"

namespace NORVELL_VEXEL
{
/** A favourite folder under "Favorites": named by its folder's name, its
    menu removes it. */
class VXDDirectoryContentItem : public VXDFileListTreeItem
{
public:
    VXDDirectoryContentItem (const juce::File& folder, const Context& context) : VXDFileListTreeItem (folder, nullptr, 0, context, false)
    {
        showDetails = false;
    }

    bool IsTopFolder() const override { return true; }
    juce::String getUniqueName() const override { return folder.getFileName(); }

protected:
    juce::String GetText() const override { return folder.getFileName(); }
};

} // namespace NORVELL_VEXEL

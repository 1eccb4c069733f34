/*
 * Fills the "Disks" node with a child for each file-system root, listed once at construction, and
 * passes each child the node's context.
 */
#include "DisksTreeItem.h"

#include "VXDDiskContentItem.h"

namespace NORVELL_VEXEL
{
DisksTreeItem::DisksTreeItem (const VXDFileListTreeItem::Context& c) : VXDDirectoryOwnerItem ("disks", "Disks", c)
{
    juce::Array<juce::File> roots;
    juce::File::findFileSystemRoots (roots);
    for (const auto& root : roots)
        addSubItem (new VXDDiskContentItem (root, context));
}

} // namespace NORVELL_VEXEL

#pragma once

#include "VXDDirectoryOwnerItem.h"

namespace NORVELL_VEXEL
{
/** "Disks": one item per file-system root, each scanned once it is opened. */
class DisksTreeItem : public VXDDirectoryOwnerItem
{
public:
    explicit DisksTreeItem (const VXDFileListTreeItem::Context& context);
};

} // namespace NORVELL_VEXEL

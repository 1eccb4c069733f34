#pragma once

#include "DisksTreeItem.h"
#include "FavoritesTreeItem.h"

namespace NORVELL_VEXEL
{
/** The folder tree's hidden root: "Favorites" first, then "Disks". */
class VXDRootItem : public VXDDirectoryOwnerItem
{
public:
    explicit VXDRootItem (const VXDFileListTreeItem::Context& context) : VXDDirectoryOwnerItem ("root", {}, context)
    {
        favourites = new FavoritesTreeItem (context);
        addSubItem (favourites);
        // Every folder below can be made a favourite from its menu.
        auto withFavourites = context;
        withFavourites.favourites = favourites;
        addSubItem (new DisksTreeItem (withFavourites));
    }

    FavoritesTreeItem& GetFavorites() const noexcept { return *favourites; }
    DisksTreeItem& GetDisks() const { return *dynamic_cast<DisksTreeItem*> (getSubItem (1)); }

private:
    FavoritesTreeItem* favourites = nullptr;
};

} // namespace NORVELL_VEXEL

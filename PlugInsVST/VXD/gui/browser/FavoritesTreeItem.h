#pragma once

#include "FavoriteFolders.h"
#include "VXDDirectoryOwnerItem.h"
#include "VXDFavoriteListener.h"

namespace NORVELL_VEXEL
{
/** "Favorites": one item per favourite folder, in the order kept. */
class FavoritesTreeItem : public VXDDirectoryOwnerItem, public VXDFavoriteListener
{
public:
    explicit FavoritesTreeItem (const VXDFileListTreeItem::Context& context);

    void AddFavorite (const juce::File& folder) override;
    void RemoveFavorite (const juce::File& folder) override;
    std::unique_ptr<juce::XmlElement> SaveFavorites() const { return folders.Save(); }
    /** Missing folders are reported ("Error") and dropped; an empty element gives the three default folders. */
    void RestoreFavorites (const juce::XmlElement& saved);
    const FavoriteFolders& GetFolders() const noexcept { return folders; }

private:
    void Rebuild();

    FavoriteFolders folders;
};

} // namespace NORVELL_VEXEL

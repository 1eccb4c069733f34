/*
 * Keeps the tree's favourite items in step with a stored folder list: adding or removing a folder
 * changes both, while restoring replaces the list and builds the child items anew from it. The
 * constructor enters this item in its context, and that context goes on to each child.
 */
#include "FavoritesTreeItem.h"

#include "VXDDirectoryContentItem.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
FavoritesTreeItem::FavoritesTreeItem (const VXDFileListTreeItem::Context& c) : VXDDirectoryOwnerItem ("favourites", "Favorites", c)
{
    context.favourites = this;
}

void FavoritesTreeItem::AddFavorite (const juce::File& folder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (folders.Add (folder))
        addSubItem (new VXDDirectoryContentItem (folder, context));
}

void FavoritesTreeItem::RemoveFavorite (const juce::File& folder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    folders.Remove (folder);
    // Counts down, so that deleting item i leaves the indices still to be visited unchanged.
    for (int i = getNumSubItems(); --i >= 0;)
        if (auto* item = dynamic_cast<VXDFileListTreeItem*> (getSubItem (i)); item != nullptr && item->GetFolder() == folder)
            removeSubItem (i, true);
}

void FavoritesTreeItem::RestoreFavorites (const juce::XmlElement& saved)
{
    // Replaces the old favourites, so none of them mixes with the restored ones.
    folders = FavoriteFolders();
    folders.Restore (saved, [] (const juce::String& path) {
        platform::MessageBoxRequest request;
        request.title = "Error";
        request.message = "Can not find file\n" + path;
        request.buttons = { { "OK", 0 } };
        platform::DialogService::Get().ShowMessageBox (request);
    });
    Rebuild();
}

void FavoritesTreeItem::Rebuild()
{
    clearSubItems();
    for (const auto& folder : folders.GetFolders())
        addSubItem (new VXDDirectoryContentItem (folder, context));
}

} // namespace NORVELL_VEXEL

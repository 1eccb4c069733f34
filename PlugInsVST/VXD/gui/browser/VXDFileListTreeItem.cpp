/*
 * Keeps one folder's row in step with a background scan of that folder. Scan starts the reading,
 * each change message leads to RebuildSubItems, and an open item then gets one new child per
 * entry. Since a child scans its own folder as it is built, but makes no children until it is
 * opened, the tree reads one level ahead and no deeper. Clicks go to the tree listener, and the
 * context menu edits the favourites.
 */
#include "VXDFileListTreeItem.h"

#include "VXDFavoriteListener.h"
#include "VXDTreeRowPainter.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
VXDFileListTreeItem::VXDFileListTreeItem (const juce::File& f, const juce::DirectoryContentsList* parentList, int entry,
                                          const Context& c, bool wait)
    : folder (f), context (c), index (entry)
{
    // Without a parent entry the defaults stand: a folder, with no size or time text.
    juce::DirectoryContentsList::FileInfo info;
    if (parentList != nullptr && parentList->getFileInfo (entry, info))
    {
        isFolder = info.isDirectory;
        sizeText = juce::File::descriptionOfSizeInBytes (info.fileSize);
        timeText = info.modificationTime.formatted ("%d %b '%y %H:%M");
    }
    if (isFolder && ! wait)
        Scan();
}

VXDFileListTreeItem::~VXDFileListTreeItem()
{
    clearSubItems();
    if (ownedList != nullptr)
        ownedList->removeChangeListener (this);
    // The scan leaves the thread as the list goes.
    ownedList.reset();
}

void VXDFileListTreeItem::Scan()
{
    // The list is made once and pointed at the folder again on later calls, so the listener is
    // registered a single time.
    if (ownedList == nullptr)
    {
        ownedList = std::make_unique<juce::DirectoryContentsList> (context.filter, *context.thread);
        ownedList->addChangeListener (this);
    }
    ownedList->setDirectory (folder, true, true);
    // A non-null subList is also how a disk item knows that it has been scanned.
    subList = ownedList.get();
}

bool VXDFileListTreeItem::mightContainSubItems()
{
    if (subList == nullptr)
        return false;
    // The answer can change from false to true while the scan is still running.
    for (int i = 0; i < subList->getNumFiles(); ++i)
    {
        juce::DirectoryContentsList::FileInfo info;
        if (subList->getFileInfo (i, info) && info.isDirectory)
            return true;
    }
    return false;
}

void VXDFileListTreeItem::RebuildSubItems()
{
    JUCE_ASSERT_MESSAGE_THREAD
    clearSubItems();
    // A closed item keeps no children; mightContainSubItems answers from the scan instead.
    if (! isOpen() || subList == nullptr)
        return;
    for (int i = 0; i < subList->getNumFiles(); ++i)
        addSubItem (new VXDFileListTreeItem (subList->getFile (i), subList, i, context, false));
}

void VXDFileListTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen)
        return;
    // Shows what has been read so far; if the scan is still running, its next change rebuilds the
    // children.
    clearSubItems();
    if (folder.isDirectory())
        RebuildSubItems();
}

void VXDFileListTreeItem::Activate()
{
    if (context.treeListener != nullptr)
        context.treeListener->fileDoubleClicked (folder);
    setOpen (! isOpen());
}

void VXDFileListTreeItem::itemClicked (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
    {
        if (context.treeListener != nullptr)
            context.treeListener->fileClicked (folder, e);
        return;
    }
    juce::PopupMenu menu;
    menu.addItem (1, IsTopFolder() ? "Remove From Favorites" : "add to Favorites");
    // Any result other than 1, such as a dismissed menu, changes nothing.
    if (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options()) != 1 || context.favourites == nullptr)
        return;
    // The favourite may be this item: it goes once the menu's message has returned.
    const juce::File chosen = folder;
    // Copied to locals because the lambda may run after this item has been deleted, so it must not
    // capture the item.
    auto* favourites = context.favourites;
    if (IsTopFolder())
        // The favourites live as long as the view.
        juce::MessageManager::callAsync ([favourites, chosen, view = juce::Component::SafePointer<juce::TreeView> (getOwnerView())] {
            if (view != nullptr)
                favourites->RemoveFavorite (chosen);
        });
    else
        favourites->AddFavorite (chosen);
}

void VXDFileListTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (context.painter == nullptr || getOwnerView() == nullptr)
        return;
    // With showDetails off the painter gets fixed values: no size or time, a folder, and index 0.
    context.painter->Paint (g, getOwnerView()->getLookAndFeel(), width, height, folder, GetText(), showDetails ? sizeText : juce::String(),
                            showDetails ? timeText : juce::String(), showDetails ? isFolder : true, isSelected(),
                            showDetails ? index : 0);
}

} // namespace NORVELL_VEXEL

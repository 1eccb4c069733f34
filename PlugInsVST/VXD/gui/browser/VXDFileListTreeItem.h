#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDFavoriteListener;
class VXDTreeRowPainter;

/** A folder of the folder tree. It scans its folder on the tree's thread
    (one level ahead of what is shown), so it knows whether it has
    sub-folders before it is opened; its sub-items are rebuilt from the scan
    whenever it reports new contents. Message thread. */
class VXDFileListTreeItem : public juce::TreeViewItem, public juce::ChangeListener
{
public:
    struct Context
    {
        juce::TimeSliceThread* thread = nullptr;
        const juce::FileFilter* filter = nullptr;
        juce::FileBrowserListener* treeListener = nullptr;
        VXDFavoriteListener* favourites = nullptr;
        VXDTreeRowPainter* painter = nullptr;
    };

    /** `parentList` and `index` name the entry this folder is in its
        parent's scan (none: no entry); with `wait` nothing is scanned yet. */
    VXDFileListTreeItem (const juce::File& folder, const juce::DirectoryContentsList* parentList, int index, const Context& context,
                         bool wait);
    ~VXDFileListTreeItem() override;

    const juce::File& GetFolder() const noexcept { return folder; }
    /** Reports the double click and opens or closes the item. */
    void Activate();
    /** A favourite or a disk: its menu removes it rather than adding. */
    virtual bool IsTopFolder() const { return false; }
    juce::DirectoryContentsList* GetSubList() const noexcept { return subList; }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override { return folder.getFullPathName(); }
    int getItemHeight() const override { return 22; }
    int getItemWidth() const override { return 15 * GetText().length() + 20; }
    bool canBeSelected() const override { return true; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemOpennessChanged (bool isNowOpen) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemDoubleClicked (const juce::MouseEvent&) override { Activate(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { RebuildSubItems(); }

protected:
    virtual juce::String GetText() const { return folder.getFileName(); }
    /** Points the owned scan at the folder (made on the first call). */
    void Scan();
    void RebuildSubItems();
    /** Favourite and disk rows give no size or time. */
    bool showDetails = true;

    juce::File folder;
    Context context;

private:
    std::unique_ptr<juce::DirectoryContentsList> ownedList;
    juce::DirectoryContentsList* subList = nullptr;
    juce::String sizeText, timeText;
    bool isFolder = true;
    int index = 0;
};

} // namespace NORVELL_VEXEL

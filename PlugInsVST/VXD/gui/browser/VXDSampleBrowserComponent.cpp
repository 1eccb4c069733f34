#include "VXDSampleBrowserComponent.h"

#include "AudioSamplePreviewComponent.h"
#include "BrowserColours.h"
#include "BrowserParameterIds.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

VXDSampleBrowserComponent::VXDSampleBrowserComponent (AudioSamplePreviewComponent& samplePreview,
                                                      juce::FileBrowserListener& browserListener)
    : preview (samplePreview), listener (browserListener)
{
    listThread.startThread (juce::Thread::Priority::low);
    tree.addListener (this);
    tree.setColour (juce::TreeView::backgroundColourId, juce::Colour (0xff0f1d2a));
    tree.setColour (juce::FileTreeComponent::textColourId, juce::Colour (0xffbfdfff));
    tree.setColour (juce::TreeView::linesColourId, juce::Colour (0xff7aacde));
    tree.setItemHeight (20);
    addAndMakeVisible (tree);
    favouritesList.setColour (juce::ListBox::backgroundColourId, BrowserColours::background);
    favouritesList.setRowHeight (20);
    addAndMakeVisible (favouritesList);
    addChildComponent (preview);
    SetDirectory (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

VXDSampleBrowserComponent::~VXDSampleBrowserComponent()
{
    tree.removeListener (this);
    favouritesList.setModel (nullptr);
    removeChildComponent (&preview);
    listThread.stopThread (2000);
}

void VXDSampleBrowserComponent::SetDirectory (const juce::File& folder)
{
    directory = folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    contents.setDirectory (directory, true, true);
}

juce::File VXDSampleBrowserComponent::GetSelectedFile() const
{
    const juce::File file = tree.getSelectedFile (0);
    return file.existsAsFile() ? file : juce::File();
}

void VXDSampleBrowserComponent::SelectFile (const juce::File& file)
{
    // The listing is scanned on its own thread: wait for it (bounded) before selecting.
    for (int i = 0; i < 200 && contents.isStillLoading(); ++i)
        juce::Thread::sleep (5);
    tree.refresh();
    tree.setSelectedFile (file);
}

void VXDSampleBrowserComponent::selectionChanged()
{
    const juce::File file = GetSelectedFile();
    if (file == juce::File() || ! SampleFileFilter::IsSampleFile (file))
    {
        preview.setVisible (false);
        return;
    }
    preview.setVisible (true);
    preview.SetFile (file, ! restoring);
}

void VXDSampleBrowserComponent::fileDoubleClicked (const juce::File& file)
{
    if (file.existsAsFile())
        listener.fileDoubleClicked (file);
}

std::unique_ptr<juce::XmlElement> VXDSampleBrowserComponent::BuildPageState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    state->createNewChildElement (treeStateTag)->addChildElement (favourites.Save().release());
    state->addChildElement (preview.SaveState().release());
    auto* list = state->createNewChildElement (listStateTag);
    list->setAttribute ("directory", directory.getFullPathName());
    list->setAttribute ("last_selected_preset", GetSelectedFile().getFullPathName());
    return state;
}

void VXDSampleBrowserComponent::RestorePageState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag))
        return;
    if (const auto* treeState = state->getChildByName (treeStateTag))
        if (const auto* saved = treeState->getChildByName (FavoriteFolders::tag))
        {
            favourites.Restore (*saved, [] (const juce::String& path) {
                platform::MessageBoxRequest request;
                request.title = "Error";
                request.message = "Can not find file\n" + path;
                request.buttons = { { "OK", 0 } };
                platform::DialogService::Get().ShowMessageBox (request);
            });
            favouritesList.updateContent();
        }
    preview.RestoreState (state->getChildByName (AudioSamplePreviewComponent::stateTag));
    if (const auto* list = state->getChildByName (listStateTag))
    {
        const juce::String folder = list->getStringAttribute ("directory");
        if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder))
            SetDirectory (juce::File (folder));
        const juce::String last = list->getStringAttribute ("last_selected_preset");
        if (last.isNotEmpty() && juce::File::isAbsolutePath (last) && juce::File (last).existsAsFile())
        {
            // Reselected while restoring: it does not start playing by itself.
            restoring = true;
            SelectFile (juce::File (last));
            restoring = false;
        }
    }
}

void VXDSampleBrowserComponent::HandleControllerParameter (int id, float value)
{
    if (id == P::jogWheel)
    {
        const int rows = tree.getNumRowsInTree();
        if (rows <= 0)
            return;
        int row = -1;
        if (auto* item = tree.getSelectedItem (0))
            row = item->getRowNumberInTree();
        row = juce::jlimit (0, rows - 1, row + (int) value);
        if (auto* item = tree.getItemOnRow (row))
        {
            item->setSelected (true, true);
            tree.scrollToKeepItemVisible (item);
        }
    }
    else if (id == P::jogWheelPush && value == 0.0f)
    {
        if (auto* item = tree.getSelectedItem (0))
        {
            if (item->mightContainSubItems())
                item->setOpen (! item->isOpen());
            else if (const juce::File file = GetSelectedFile(); file != juce::File())
                listener.fileDoubleClicked (file);
        }
    }
}

void VXDSampleBrowserComponent::FavoriteClicked (int row, bool rightButton)
{
    const auto& folders = favourites.GetFolders();
    if (! rightButton)
    {
        if (juce::isPositiveAndBelow (row, folders.size()))
            SetDirectory (folders[row]);
        return;
    }
    juce::PopupMenu menu;
    const bool onRow = juce::isPositiveAndBelow (row, folders.size());
    menu.addItem (1, onRow ? "Remove From Favorites" : "add to Favorites");
    if (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options()) != 1)
        return;
    if (onRow)
        favourites.Remove (folders[row]);
    else
        favourites.Add (directory);
    favouritesList.updateContent();
    favouritesList.repaint();
}

void VXDSampleBrowserComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
    {
        g.setGradientFill (juce::ColourGradient (BrowserColours::highlightTop, (float) width / 2.0f, 0.0f, BrowserColours::highlightBottom,
                                                 (float) width / 2.0f, (float) height, false));
        g.fillRect (0, 0, width, height);
    }
    g.setColour (selected ? BrowserColours::selectedRowText : BrowserColours::rowText);
    g.drawFittedText (favourites.GetFolders()[row].getFileName(), 6, 0, width - 8, height, juce::Justification::centredLeft, 1, 0.7f);
}

void VXDSampleBrowserComponent::paint (juce::Graphics& g)
{
    g.setColour (BrowserColours::caption);
    g.drawText ("Favorites", 10, 0, 200, 18, juce::Justification::centredLeft, false);
}

void VXDSampleBrowserComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int treeWidth = w * 2 / 3 - 10;
    favouritesList.setBounds (10, 18, treeWidth, favouritesHeight - 22);
    tree.setBounds (10, favouritesHeight, treeWidth, h - 55 - favouritesHeight);
    preview.setBounds (treeWidth + 30, 0, w - treeWidth - 40, juce::jmin (h - 55, 330));
}

} // namespace NORVELL_VEXEL

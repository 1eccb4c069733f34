#include "VXDSampleBrowserComponent.h"

#include "AudioSamplePreviewComponent.h"
#include "BrowserParameterIds.h"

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
    addChildComponent (preview);
    SetDirectory (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

VXDSampleBrowserComponent::~VXDSampleBrowserComponent()
{
    tree.removeListener (this);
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

void VXDSampleBrowserComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int treeWidth = w * 2 / 3 - 10;
    tree.setBounds (10, 0, treeWidth, h - 55);
    preview.setBounds (treeWidth + 30, 0, w - treeWidth - 40, juce::jmin (h - 55, 330));
}

} // namespace NORVELL_VEXEL

/*
 * Joins the folder tree, the file list and the sample preview into one page and keeps one jog
 * position for the list and the ".." button above it. Picks in the tree and the list both arrive
 * in FileSelected, which tells them apart by sender: the tree changes the listed folder, the list
 * feeds the preview. Arrow and return keys are turned into controller events, so keys and jog
 * wheel share HandleControllerParameter. Position 0 stands for ".." and row r for r + 1.
 */
#include "VXDSampleBrowserComponent.h"

#include "AudioSamplePreviewComponent.h"
#include "BrowserJog.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "FavoritesTreeItem.h"
#include "SamplePreviewHost.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

VXDSampleBrowserComponent::VXDSampleBrowserComponent (AudioSamplePreviewComponent& samplePreview, juce::FileBrowserListener& listener,
                                                      BrowserPageHost& pageHost)
    : preview (samplePreview), contentListener (listener), host (pageHost)
{
    tree = std::make_unique<VXDFileTreeComponent> (*this);
    fileList = std::make_unique<VXDFileListComponent> (*this, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), *this);
    addAndMakeVisible (*tree);
    addAndMakeVisible (*fileList);
    addAndMakeVisible (parentButton);
    // Added hidden: FileSelected shows it once a sample file is picked.
    addChildComponent (preview);
    parentButton.addListener (this);
    // Button::Listener reports no double clicks, so the page also listens to the button's mouse
    // events.
    parentButton.addMouseListener (this, false);
}

VXDSampleBrowserComponent::~VXDSampleBrowserComponent()
{
    parentButton.removeMouseListener (this);
    parentButton.removeListener (this);
    removeChildComponent (&preview);
}

// Waits at most 200 times 5 ms, about one second, then tries the selection even if the folder is
// still being read.
void VXDSampleBrowserComponent::SelectFile (const juce::File& file)
{
    // The folder is read on its own thread: wait for it (bounded) before selecting.
    for (int i = 0; i < 200 && fileList->IsStillLoading(); ++i)
        juce::Thread::sleep (5);
    // The wait blocks the message thread, which would deliver the news of added files, so the row
    // count is refreshed by hand first.
    fileList->GetList().updateContent();
    fileList->GetList().setSelectedFile (file);
}

void VXDSampleBrowserComponent::GoToParent()
{
    fileList->GoUp();
    repaint();
}

void VXDSampleBrowserComponent::HighlightParent (bool on)
{
    parentButton.highlighted = on;
    parentButton.repaint();
}

void VXDSampleBrowserComponent::FileSelected (const juce::File& file, juce::FileBrowserListener* sender, bool anyRowSelected,
                                              bool autoPlay)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (sender == tree.get())
    {
        fileList->SetDirectory (file);
        preview.SetFile ({}, autoPlay);
        return;
    }
    // ".WAV" is as much a sound file as ".wav".
    const bool audio = file.existsAsFile() && SampleFileFilter::IsSampleFile (file);
    preview.setVisible (audio);
    if (audio)
    {
        preview.SetFile (file, autoPlay);
        if (autoPlay && host.GetParameter (P::inPatchPreview) != 0.0f)
            preview.GetHost().LoadPreviewedSample (file);
    }
    if (anyRowSelected)
        HighlightParent (false);
    const int row = fileList->GetList().getSelectedRow (0);
    // Row 2 gives position 3; no selected row gives 0, the ".." button.
    jogPosition = row >= 0 ? row + 1 : 0;
}

void VXDSampleBrowserComponent::FileDoubleClicked (const juce::File& file, juce::FileBrowserListener* sender)
{
    if (sender == tree.get())
    {
        fileList->SetDirectory (file);
        preview.SetFile ({}, false);
        return;
    }
    if (file.isDirectory())
        return;
    contentListener.fileDoubleClicked (file);
    parentButton.setToggleState (false, juce::dontSendNotification);
    HighlightParent (false);
}

void VXDSampleBrowserComponent::AddToFavorites (const juce::File& file) { tree->GetFavorites().AddFavorite (file); }

void VXDSampleBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button != &parentButton)
        return;
    jogPosition = 0;
    HighlightParent (true);
    fileList->DeselectAll();
}

void VXDSampleBrowserComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent == &parentButton)
        GoToParent();
}

void VXDSampleBrowserComponent::HandleControllerParameter (int id, float value)
{
    const bool selectMode = (int) host.GetParameter (P::padMode) == P::filterPadMode;
    if (id == P::selectedDrum)
    {
        // Maps 0 to 1 onto 0 to 15 by rounding: 0.4 gives 6.5, cut to 6. The clamp covers values
        // outside that range.
        preview.SelectInstrument (juce::jlimit (0, 15, (int) (value * 15.0f + 0.5f)));
    }
    else if (id == P::jogWheel)
    {
        if (selectMode)
        {
            tree->GetView().HandleControllerParameter (id, value);
            return;
        }
        // A negative target means the wheel has moved onto ".."; otherwise it is the row to
        // select, and the position is updated in FileSelected, not here.
        const int row = BrowserJog::DiskListTarget (jogPosition, (int) value, fileList->GetNumRows());
        if (row >= 0)
        {
            HighlightParent (false);
            fileList->SelectRow (row);
        }
        else
        {
            fileList->DeselectAll();
            jogPosition = 0;
            HighlightParent (true);
        }
    }
    else if (id == P::jogWheelPush)
    {
        if (selectMode)
        {
            tree->GetView().HandleControllerParameter (id, value);
            return;
        }
        // The press only arms the push and the release acts, so a release without a press seen
        // here does nothing.
        if (value == 1.0f)
        {
            pushPressed = true;
            return;
        }
        if (value != 0.0f || ! pushPressed)
            return;
        pushPressed = false;
        if (parentButton.highlighted)
        {
            GoToParent();
            return;
        }
        fileList->OpenSelected();
        tree->GetView().clearSelectedItems();
        // The next turn of the wheel starts from ".." again, as the list may now show another
        // folder.
        HighlightParent (true);
        jogPosition = 0;
    }
}

bool VXDSampleBrowserComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const int n = fileList->GetNumRows();
    if (key == juce::KeyPress::upKey && jogPosition >= 0)
        HandleControllerParameter (P::jogWheel, -1.0f);
    else if (key == juce::KeyPress::downKey && jogPosition < n + 1)
        HandleControllerParameter (P::jogWheel, 1.0f);
    else if (key == juce::KeyPress::returnKey)
    {
        // Both halves are sent because the list acts on the release, while the tree in select mode
        // acts on the press.
        HandleControllerParameter (P::jogWheelPush, 1.0f);
        HandleControllerParameter (P::jogWheelPush, 0.0f);
    }
    // Never consumed: the list moves its own selection too.
    return false;
}

std::unique_ptr<juce::XmlElement> VXDSampleBrowserComponent::BuildPageState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    // release() hands each part's element to the page element, which then owns and deletes it.
    state->addChildElement (tree->SaveState().release());
    state->addChildElement (preview.SaveState().release());
    state->addChildElement (fileList->SaveState().release());
    return state;
}

void VXDSampleBrowserComponent::RestorePageState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag))
        return;
    // getChildByName gives null for a part absent from the saved state, and that null is passed
    // on, so each RestoreState has to accept it.
    tree->RestoreState (state->getChildByName (VXDFileTreeComponent::stateTag));
    preview.RestoreState (state->getChildByName (AudioSamplePreviewComponent::stateTag));
    fileList->RestoreState (state->getChildByName (VXDFileListComponent::stateTag));
}

void VXDSampleBrowserComponent::resized()
{
    // At a width of 1000, b is 240 and c is 360: the tree spans 10 to 370, the list 380 to 740 and
    // the preview 760 to 1000.
    const int w = getWidth(), h = getHeight(), b = (w - 40) / 4, c = (int) (b * 1.5);
    tree->setBounds (10, 0, c, h - 55);
    parentButton.setBounds (c + 20, 0, c, 22);
    fileList->setBounds (c + 20, 22, c, h - 55 - 22);
    preview.setBounds (2 * c + 40, 0, b, h - 22 - 34);
}

} // namespace NORVELL_VEXEL

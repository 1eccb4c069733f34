/*
 * Shows one folder as a list that is read on a background thread, and passes what the user does
 * there to the page. The scan's change messages drive the search for a file to select again after
 * a restore. That file stays in fileToReselect until it turns up or the scan ends without it, and
 * meanwhile selections are reported without auto-play. Thread, contents and list depend on each
 * other in that order and are taken down in reverse.
 */
#include "VXDFileListComponent.h"

#include "VXDFileBrowserListener.h"

#include "controller/ToolkitThreadPriority.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Scans run below the message thread, on the old toolkit's scale. */
constexpr int scanPriority = 4;
} // namespace

VXDFileListComponent::VXDFileListComponent (VXDFileBrowserListener& listener, const juce::File& folder, juce::KeyListener& keys)
    : page (listener)
{
    setName ("VXDFileListComponent");
    thread.startThread (ToolkitThreadPriority (scanPriority));
    // Registered before the first scan, so none of its changes is missed.
    contents.addChangeListener (this);
    contents.setDirectory (folder, true, true);
    list = std::make_unique<VXDSampleListComponent> (contents);
    list->addListener (this);
    list->addKeyListener (&keys);
    addAndMakeVisible (*list);
}

VXDFileListComponent::~VXDFileListComponent()
{
    // The list draws from the contents and the contents scan on the thread, so each user goes
    // before what it uses. No callback can arrive once both listeners are off.
    contents.removeChangeListener (this);
    list->removeListener (this);
    list.reset();
    contents.clear();
    // Its clients are gone: it ends at once, and is never killed.
    thread.signalThreadShouldExit();
    thread.notify();
    thread.waitForThreadToExit (-1);
}

void VXDFileListComponent::SetDirectory (const juce::File& folder) { contents.setDirectory (folder, true, true); }

void VXDFileListComponent::GoUp()
{
    // A root directory is its own parent, so the comparison ends the climb there.
    const juce::File parent = GetDirectory().getParentDirectory();
    if (parent != GetDirectory() && parent.isDirectory())
        SetDirectory (parent);
}

void VXDFileListComponent::DeselectAll() { list->deselectAllRows(); }

void VXDFileListComponent::OpenSelected()
{
    const juce::File file = GetSelectedFile();
    if (file == juce::File())
        return;
    if (file.isDirectory())
        SetDirectory (file);
    else
        page.FileDoubleClicked (file, this);
}

juce::File VXDFileListComponent::GetSelectedFile() const
{
    // With several rows selected, the first one counts.
    return list->getNumSelectedRows() > 0 ? list->getSelectedFile (0) : juce::File();
}

void VXDFileListComponent::SelectRow (int row)
{
    list->selectRow (row, false, true);
    list->scrollToEnsureRowIsOnscreen (row);
}

std::unique_ptr<juce::XmlElement> VXDFileListComponent::SaveState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    state->setAttribute ("directory", GetDirectory().getFullPathName());
    // With nothing selected this is an empty path, which RestoreState reads as no file to select.
    state->setAttribute ("last_selected_preset", GetSelectedFile().getFullPathName());
    return state;
}

void VXDFileListComponent::RestoreState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag) || state->getNumAttributes() == 0)
        return;
    // Only absolute paths name a place on this machine.
    const juce::String folder = state->getStringAttribute ("directory");
    if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder))
        SetDirectory (juce::File (folder));
    const juce::String last = state->getStringAttribute ("last_selected_preset");
    fileToReselect = last.isNotEmpty() && juce::File::isAbsolutePath (last) ? juce::File (last) : juce::File();
    // A folder already read may send no further change, so the search is run by hand.
    if (! contents.isStillLoading())
        changeListenerCallback (&contents);
}

void VXDFileListComponent::selectionChanged()
{
    const bool any = list->getNumSelectedRows() > 0;
    // A file selected again after a restore does not start playing by itself.
    page.FileSelected (GetSelectedFile(), this, any, ! fileToReselect.exists());
}

void VXDFileListComponent::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    juce::PopupMenu menu;
    menu.addItem (1, "add to Favorites");
    if (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options()) == 1)
        page.AddToFavorites (file);
}

void VXDFileListComponent::fileDoubleClicked (const juce::File& file)
{
    // A folder is reported twice, before the list moves to it and after, so by the second call
    // GetDirectory names the new folder.
    page.FileDoubleClicked (file, this);
    if (file.isDirectory())
    {
        SetDirectory (file);
        page.FileDoubleClicked (file, this);
    }
}

void VXDFileListComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Also ends the search when the file has been deleted since it was saved.
    if (! fileToReselect.exists())
        return;
    for (int i = 0; i < contents.getNumFiles(); ++i)
        if (contents.getFile (i) == fileToReselect)
        {
            SelectRow (i);
            // Cleared only after the row is selected, so a selectionChanged raised by SelectRow
            // still finds it set and passes autoPlay as false.
            fileToReselect = juce::File();
            return;
        }
    // The folder may still be coming in: the file is looked for until it is all read.
    if (! contents.isStillLoading())
        fileToReselect = juce::File();
}

} // namespace NORVELL_VEXEL

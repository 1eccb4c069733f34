/*
 * Shows the library folder on a button and lets a click replace it. The click leads through the
 * folder chooser and a confirmation to the folder finder, which stores the choice, and then to the
 * preset manager for the rescan. The row keeps no path of its own: refresh asks the finder anew,
 * here and on a library event.
 */
#include "VXDLibraryPathPropertyComponent.h"

#include "PreferenceRules.h"

#include "platform/dialogs/DialogService.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/storage/NorvellPresetManager.h"

namespace NORVELL_VEXEL
{
VXDLibraryPathPropertyComponent::VXDLibraryPathPropertyComponent (NorvellPresetManager* manager, int height)
    : juce::PropertyComponent ("Library Path", height), presetManager (manager)
{
    addAndMakeVisible (button);
    button.addListener (this);
    if (presetManager != nullptr)
        presetManager->AddListener (this);
    refresh();
}

VXDLibraryPathPropertyComponent::~VXDLibraryPathPropertyComponent()
{
    // The manager was given a plain pointer to this row, so it must outlive the row, and the row
    // must leave its list before it goes.
    if (presetManager != nullptr)
        presetManager->RemoveListener (this);
    button.removeListener (this);
}

void VXDLibraryPathPropertyComponent::refresh()
{
    NorvellFindFolder* finder = NorvellFindFolder::GetExistingInstance();
    if (finder == nullptr)
        return;
    const juce::File folder = finder->GetLibraryFolder();
    button.setButtonText (PreferenceRules::LibraryPathText (folder.getVolumeLabel(), folder.getFullPathName()));
    button.repaint();
}

void VXDLibraryPathPropertyComponent::resized() { button.setBounds (getLookAndFeel().getPropertyComponentContentPosition (*this)); }

void VXDLibraryPathPropertyComponent::HandlePresetManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type == NorvellPresetManagerListener::libraryChanged)
        refresh();
}

void VXDLibraryPathPropertyComponent::ChooseLibraryFolder()
{
    JUCE_ASSERT_MESSAGE_THREAD
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::folder;
    request.title = chooserTitle;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    request.lookAndFeel = VXDDialogLookAndFeel::GetInstance();
    const std::optional<juce::File> chosen = platform::DialogService::Get().ChooseFile (request);
    // Nothing is stored yet, so leaving here or at the confirmation keeps the old folder.
    if (! chosen.has_value())
        return;
    if (! ShowOkCancelMessageBox (0, confirmTitle, confirmMessage, "Ok", "Cancel"))
        return;
    // Stored before the rescan, because the refresh that its event sets off reads the finder and
    // would otherwise show the old folder.
    if (NorvellFindFolder* finder = NorvellFindFolder::GetExistingInstance())
        finder->SetLibraryFolder (*chosen);
    // The rescan's library event refreshes this row and every other listener.
    if (presetManager != nullptr)
        presetManager->RescanLibrary();
    // Needed when there is no manager and so no event.
    refresh();
}

} // namespace NORVELL_VEXEL

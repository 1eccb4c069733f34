/*
 * Turns dialog requests into JUCE windows and blocks in a modal loop until the user closes them. A
 * message box is first built by MakeAlertWindow, then run, then detached from what the caller lent
 * it. Where modal loops are compiled out, nothing is shown and each request gets its dismissed
 * answer: 0, or no file.
 */
#include "JuceDialogService.h"

namespace platform
{
std::unique_ptr<juce::AlertWindow> JuceDialogService::MakeAlertWindow (const MessageBoxRequest& request)
{
    auto window = std::make_unique<juce::AlertWindow> (request.title, request.message, request.icon);
    // Set before the flags are read, so the opacity test asks the look and feel that will paint
    // the box.
    if (request.lookAndFeel != nullptr)
        window->setLookAndFeel (request.lookAndFeel);
    // A look and feel that asks for a semi-transparent box paints it with
    // translucent edges: the window must not claim to be opaque then.
    if ((window->getLookAndFeel().getAlertBoxWindowFlags() & juce::ComponentPeer::windowIsSemiTransparent) != 0)
        window->setOpaque (false);
    if (request.extraComponent != nullptr)
        window->addCustomComponent (request.extraComponent);
    for (const auto& button : request.buttons)
        window->addButton (button.text, button.result);
    return window;
}

int JuceDialogService::ShowMessageBox (const MessageBoxRequest& request)
{
    auto window = MakeAlertWindow (request);
#if JUCE_MODAL_LOOPS_PERMITTED
    const int result = window->runModalLoop();
#else
    // The same value a dismissed box gives, so callers need no separate case.
    const int result = 0;
#endif
    if (request.extraComponent != nullptr)
        window->removeCustomComponent (0); // the caller owns it
    window->setLookAndFeel (nullptr);
    return result;
}

std::optional<juce::File> JuceDialogService::ChooseFile (const FileChooserRequest& request)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    // The toolkit's own browser in a dialog box, so the request's look and feel draws it.
    int flags = juce::FileBrowserComponent::canSelectFiles;
    switch (request.kind)
    {
        case FileChooserRequest::Kind::openFile: flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles; break;
        case FileChooserRequest::Kind::saveFile:
            flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;
            break;
        case FileChooserRequest::Kind::folder: flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories; break;
    }
    // The filter and browser are declared before the box that uses them, so they are destroyed
    // after it. An empty pattern becomes "*", which lets every file through; the second "*" does
    // the same for folders.
    juce::WildcardFileFilter filter (request.patterns.isEmpty() ? juce::String ("*") : request.patterns, "*", "files");
    juce::FileBrowserComponent browser (flags, request.initialLocation, &filter, nullptr);
    // The overwrite warning is read back from the flags, so only the saveFile kind turns it on.
    juce::FileChooserDialogBox box (request.title, {}, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
                                    juce::Colours::darkgrey);
    if (request.lookAndFeel != nullptr)
        box.setLookAndFeel (request.lookAndFeel);
    const bool chosen = box.show();
    box.setLookAndFeel (nullptr);
    // A confirmed box with no file selected falls through and counts as cancelled.
    if (chosen && browser.getNumSelectedFiles() > 0)
        return browser.getSelectedFile (0);
#endif
    return std::nullopt;
}

int JuceDialogService::ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    return menu.showMenu (options);
#else
    return 0;
#endif
}

} // namespace platform

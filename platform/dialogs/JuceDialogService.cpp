#include "JuceDialogService.h"

namespace platform
{
std::unique_ptr<juce::AlertWindow> JuceDialogService::MakeAlertWindow (const MessageBoxRequest& request)
{
    auto window = std::make_unique<juce::AlertWindow> (request.title, request.message, request.icon);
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
    // The toolkit's own chooser: its look and feel is the default one.
    juce::FileChooser chooser (request.title, request.initialLocation, request.patterns, false);
    bool chosen = false;
    switch (request.kind)
    {
        case FileChooserRequest::Kind::openFile: chosen = chooser.browseForFileToOpen(); break;
        case FileChooserRequest::Kind::saveFile: chosen = chooser.browseForFileToSave (true); break;
        case FileChooserRequest::Kind::folder: chosen = chooser.browseForDirectory(); break;
    }
    if (chosen)
        return chooser.getResult();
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

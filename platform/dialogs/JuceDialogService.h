#pragma once

#include "DialogService.h"

namespace platform
{
/** The default dialog service: the toolkit's alert window, file chooser and
    popup menu, each run in a modal loop on the message thread. */
class JuceDialogService : public DialogService
{
public:
    int ShowMessageBox (const MessageBoxRequest& request) override;
    std::optional<juce::File> ChooseFile (const FileChooserRequest& request) override;
    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    /** The alert window a request describes, not yet shown. */
    static std::unique_ptr<juce::AlertWindow> MakeAlertWindow (const MessageBoxRequest& request);
};

} // namespace platform

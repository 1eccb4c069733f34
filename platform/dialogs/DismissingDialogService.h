#pragma once

#include "DialogService.h"

namespace platform
{
/** A dialog service for runs that nobody watches (batch renders, test
    processes and the programs they start): every box, chooser and menu is
    answered as dismissed at once, and boxes and choosers are noted on the
    standard error stream so the run's log shows what was asked. */
class DismissingDialogService : public DialogService
{
public:
    int ShowMessageBox (const MessageBoxRequest& request) override;
    std::optional<juce::File> ChooseFile (const FileChooserRequest& request) override;
    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;
};

} // namespace platform

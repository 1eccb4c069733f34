#pragma once

#include "platform/dialogs/DialogService.h"

namespace NORVELL_STUDIO
{
/** While it lives, every dialog goes on to the service that was in use, and
    the watch notes whether the firmware update's question ("Update Vexel
    Controller") was answered OK: from then on an update has run or been
    refused as corrupted, and the program ends, as the controller has to be
    restarted. Declining the question ends nothing. */
class UpdateConfirmationWatch final : public platform::DialogService
{
public:
    static constexpr const char* questionTitle = "Update Vexel Controller";

    UpdateConfirmationWatch();

    bool WasConfirmed() const noexcept { return confirmed; }

    int ShowMessageBox (const platform::MessageBoxRequest& request) override;
    std::optional<juce::File> ChooseFile (const platform::FileChooserRequest& request) override;
    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

private:
    platform::DialogService& inner;
    platform::ScopedDialogService scope;
    bool confirmed = false;
};

} // namespace NORVELL_STUDIO

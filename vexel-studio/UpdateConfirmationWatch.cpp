/*
 * Passes each dialog to the service that was in use before and returns its answer unchanged,
 * noting a confirmed update on the way.
 */
#include "UpdateConfirmationWatch.h"

namespace NORVELL_STUDIO
{
// `inner` is declared before `scope`, so it takes the current service before this one is
// installed.
UpdateConfirmationWatch::UpdateConfirmationWatch() : inner (platform::DialogService::Get()), scope (*this)
{
}

int UpdateConfirmationWatch::ShowMessageBox (const platform::MessageBoxRequest& request)
{
    const int result = inner.ShowMessageBox (request);
    // Once set, the flag stays set, even if the question is later declined.
    if (request.title == questionTitle && result == 1)
        confirmed = true;
    return result;
}

std::optional<juce::File> UpdateConfirmationWatch::ChooseFile (const platform::FileChooserRequest& request)
{
    return inner.ChooseFile (request);
}

int UpdateConfirmationWatch::ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    return inner.ShowPopupMenu (menu, options);
}

} // namespace NORVELL_STUDIO

#include "DismissingDialogService.h"

#include <cstdio>

namespace platform
{
int DismissingDialogService::ShowMessageBox (const MessageBoxRequest& request)
{
    std::fprintf (stderr, "Vexel: message box \"%s\" dismissed: %s\n", request.title.toRawUTF8(),
                  request.message.replace ("\n", " ").toRawUTF8());
    return 0;
}

std::optional<juce::File> DismissingDialogService::ChooseFile (const FileChooserRequest& request)
{
    std::fprintf (stderr, "Vexel: chooser \"%s\" dismissed\n", request.title.toRawUTF8());
    return std::nullopt;
}

int DismissingDialogService::ShowPopupMenu (juce::PopupMenu&, const juce::PopupMenu::Options&)
{
    return 0;
}

} // namespace platform

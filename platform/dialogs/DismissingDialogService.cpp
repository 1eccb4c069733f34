/*
 * Answers dialogs without showing them: boxes and choosers are logged to stderr and dismissed,
 * while menus take their result from the process-wide MenuAnswers.
 */
#include "DismissingDialogService.h"

#include "MenuAnswers.h"

#include <cstdio>

namespace platform
{
int DismissingDialogService::ShowMessageBox (const MessageBoxRequest& request)
{
    // Line breaks in the message become spaces, so they do not split the log entry.
    std::fprintf (stderr, "Vexel: message box \"%s\" dismissed: %s\n", request.title.toRawUTF8(),
                  request.message.replace ("\n", " ").toRawUTF8());
    return 0;
}

std::optional<juce::File> DismissingDialogService::ChooseFile (const FileChooserRequest& request)
{
    std::fprintf (stderr, "Vexel: chooser \"%s\" dismissed\n", request.title.toRawUTF8());
    return std::nullopt;
}

int DismissingDialogService::ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options&)
{
    juce::String text;
    const int chosen = MenuAnswers::FromEnvironment().Answer (menu, text);
    // The text stays empty when no answer was waiting, and such a menu is not logged.
    if (text.isNotEmpty())
        std::fprintf (stderr, "Vexel: menu answered \"%s\": %s\n", text.toRawUTF8(), chosen != 0 ? "chosen" : "no such item, dismissed");
    return chosen;
}

} // namespace platform

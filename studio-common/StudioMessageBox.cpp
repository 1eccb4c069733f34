/*
 * Both functions fill in a request with the texts, icon, buttons and look and feel, and return
 * what the dialog service answers.
 */
#include "StudioMessageBox.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_STUDIO
{
int StudioMessageBox::ShowMessageBox (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
{
    platform::MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.message = message;
    request.buttons = { { "Ok", okResult } };
    // Looked up on each call, so the box follows whichever look and feel is the default at that
    // moment.
    request.lookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
    return platform::DialogService::Get().ShowMessageBox (request);
}

bool StudioMessageBox::AskOkCancel (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
{
    platform::MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.message = message;
    request.buttons = { { "OK", 1 }, { "Cancel", 0 } };
    request.lookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
    // Only the OK button's 1 counts as consent; any other result reads as Cancel.
    return platform::DialogService::Get().ShowMessageBox (request) == 1;
}

} // namespace NORVELL_STUDIO

/*
 * Fills a dialog request with icon, title, message and the dialog look and feel, adds the buttons
 * with their result numbers, and passes it to the dialog service. Both public functions start from
 * MakeRequest and differ in their buttons and in whether the answer is read.
 */
#include "VXDMessageBoxes.h"

#include "VXDDialogLookAndFeel.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::MessageBoxIconType IconOf (int iconType)
{
    switch (iconType)
    {
        case 1: return juce::MessageBoxIconType::InfoIcon;
        case 2: return juce::MessageBoxIconType::WarningIcon;
        case 3: return juce::MessageBoxIconType::QuestionIcon;
        default: return juce::MessageBoxIconType::NoIcon;
    }
}

platform::MessageBoxRequest MakeRequest (int iconType, const juce::String& title, const juce::String& message)
{
    platform::MessageBoxRequest request;
    request.icon = IconOf (iconType);
    request.title = title;
    request.message = message;
    request.lookAndFeel = VXDDialogLookAndFeel::GetInstance();
    return request;
}
} // namespace

void ShowOkMessageBox (int iconType, const juce::String& title, const juce::String& message)
{
    auto request = MakeRequest (iconType, title, message);
    request.buttons = { { "Ok", 1 } };
    platform::DialogService::Get().ShowMessageBox (request);
}

bool ShowOkCancelMessageBox (int iconType, const juce::String& title, const juce::String& message,
                             const juce::String& firstButton, const juce::String& secondButton)
{
    auto request = MakeRequest (iconType, title, message);
    // The result numbers stay 1 and 0 whatever the captions say, so the comparison below does not
    // depend on the button texts.
    request.buttons = { { firstButton.isEmpty() ? juce::String ("Ok") : firstButton, 1 },
                        { secondButton.isEmpty() ? juce::String ("Cancel") : secondButton, 0 } };
    // Any answer other than 1 counts as a refusal.
    return platform::DialogService::Get().ShowMessageBox (request) == 1;
}

} // namespace NORVELL_VEXEL

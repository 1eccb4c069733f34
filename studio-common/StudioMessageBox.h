#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** The configuration programs' message box: modal, with the given title,
    message and icon and one button "Ok" (result 1), drawn with the program's
    look and feel and not opaque. It goes through the dialog service, so tests
    and unattended runs answer it. */
class StudioMessageBox
{
public:
    static constexpr int okResult = 1;

    static int ShowMessageBox (const juce::String& title, const juce::String& message,
                               juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon);

    /** An OK / Cancel question with the toolkit's button texts: true for OK. */
    static bool AskOkCancel (const juce::String& title, const juce::String& message,
                             juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon);

    StudioMessageBox() = delete;
};

} // namespace NORVELL_STUDIO

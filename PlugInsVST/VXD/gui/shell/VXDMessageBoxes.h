#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The modal boxes every subsystem shows, drawn with the process-wide dialog
    look and feel and answered through the dialog service (platform/dialogs). */

/** A box with one button "Ok" (result 1); returns when the user closed it.
    `iconType` 0 is no icon, then the toolkit's info, warning and question icons. */
void ShowOkMessageBox (int iconType, const juce::String& title, const juce::String& message);

/** A box with two buttons: `firstButton` ("Ok" when empty, result 1) and
    `secondButton` ("Cancel" when empty, result 0). True when the first closed it. */
bool ShowOkCancelMessageBox (int iconType, const juce::String& title, const juce::String& message,
                             const juce::String& firstButton = {}, const juce::String& secondButton = {});

} // namespace NORVELL_VEXEL

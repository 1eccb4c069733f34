/*
 * Wraps the learn content in a bubble and makes its visibility and Escape shortcut follow the
 * bubble's own.
 */
#include "NJBubbleMidiSettings.h"

namespace NORVELL_VEXEL
{
NJBubbleMidiSettings::NJBubbleMidiSettings (NJGuiInterface* gui, int mode) : settings (gui, mode)
{
    SetAllowedPlacement (BubblePlacement::sides);
    SetContentComponent (&settings);
    // Off until visibilityChanged reports the bubble as shown.
    settings.SetEscapeShortcut (false);
}

void NJBubbleMidiSettings::visibilityChanged()
{
    const bool shown = isVisible();
    settings.setVisible (shown);
    settings.SetEscapeShortcut (shown);
    if (! shown)
        settings.CancelLearn();
}

} // namespace NORVELL_VEXEL

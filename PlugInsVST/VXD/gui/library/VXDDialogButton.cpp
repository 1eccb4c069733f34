/*
 * A text button that takes the shared dialog look and feel if one exists and lets go of it when
 * destroyed.
 */
#include "VXDDialogButton.h"

#include "VXD/gui/shell/VXDDialogLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDDialogButton::VXDDialogButton (const juce::String& name) : juce::TextButton (name)
{
    setTooltip ({});
    if (VXDDialogLookAndFeel* dialog = VXDDialogLookAndFeel::GetInstance())
        setLookAndFeel (dialog);
}

VXDDialogButton::~VXDDialogButton() { setLookAndFeel (nullptr); }

} // namespace NORVELL_VEXEL

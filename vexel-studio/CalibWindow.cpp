/*
 * Runs the calibration message as an alert with a single button, whose command ID doubles as the
 * modal result. Finishing relabels that button and changes its ID instead of adding a second one.
 */
#include "CalibWindow.h"

namespace NORVELL_STUDIO
{
CalibWindow::CalibWindow() : juce::AlertWindow (title, instructions, juce::MessageBoxIconType::NoIcon)
{
    setOpaque (false);
    setEscapeKeyCancels (false);
    addButton ("Cancel", cancelResult);
}

juce::TextButton* CalibWindow::FindButton() const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            return button;
    return nullptr;
}

void CalibWindow::ShowFinished()
{
    setMessage (doneMessage);
    if (auto* button = FindButton())
    {
        button->setButtonText ("Ok");
        button->setName ("Ok");
        // No command manager is involved: the ID only carries the result, so closing now yields 1
        // instead of 0.
        button->setCommandToTrigger (nullptr, okResult, false);
    }
}

juce::String CalibWindow::GetButtonText() const
{
    const auto* button = FindButton();
    return button != nullptr ? button->getButtonText() : juce::String();
}

void CalibWindow::PressButton()
{
    if (auto* button = FindButton())
        exitModalState (button->getCommandID());
}

} // namespace NORVELL_STUDIO

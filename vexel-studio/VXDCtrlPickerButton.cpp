/*
 * Draws a picker button from its toggle and mouse states, using bracket shapes that are rebuilt on
 * resizing and reused by each paint.
 */
#include "VXDCtrlPickerButton.h"

namespace NORVELL_STUDIO
{
VXDCtrlPickerButton::VXDCtrlPickerButton() : juce::Button ({})
{
    setClickingTogglesState (false);
    // The change of size calls resized(), so the brackets exist before the first paint.
    setSize (defaultWidth, defaultHeight);
}

void VXDCtrlPickerButton::resized()
{
    brackets = PickerButtonLook::MakeBrackets (getWidth(), getHeight());
}

void VXDCtrlPickerButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    PaintLook (g, isMouseOver, isButtonDown);
}

void VXDCtrlPickerButton::PaintLook (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    PickerButtonLook::Draw (g, getWidth(), getHeight(), brackets, getToggleState(), isMouseOver, isButtonDown);
}

} // namespace NORVELL_STUDIO

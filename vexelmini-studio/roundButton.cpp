/*
 * Gives the picker button an elliptical fill and curved marks, leaving the choice of what to paint
 * to the base class.
 */
#include "roundButton.h"

namespace NORVELL_MINI
{
void roundButton::resized()
{
    // Hover and selection share one set of arcs.
    hoverMarks = selectedMarks = PickerButtonLook::Arcs (getWidth(), getHeight());
}

void roundButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    ZorvCtrlPickerButton::paintButton (g, isMouseOverButton, isButtonDown);
}

juce::Path roundButton::GetFillShape() const
{
    juce::Path shape;
    shape.addEllipse (getLocalBounds().toFloat());
    return shape;
}

} // namespace NORVELL_MINI

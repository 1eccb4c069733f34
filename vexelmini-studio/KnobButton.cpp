/*
 * Gives knobs their elliptical shape and, on each resize, recomputes the curved marks that hover
 * and selection share; painting stays with the base class.
 */
#include "KnobButton.h"

namespace NORVELL_MINI
{
void KnobButton::resized()
{
    hoverMarks = selectedMarks = PickerButtonLook::Arcs (getWidth(), getHeight());
}

void KnobButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    ZorvCtrlPickerButton::paintButton (g, isMouseOverButton, isButtonDown);
}

juce::Path KnobButton::GetFillShape() const
{
    juce::Path shape;
    shape.addEllipse (getLocalBounds().toFloat());
    return shape;
}

} // namespace NORVELL_MINI

/*
 * Paints a fixed-outline key according to its state, filling the outline and adding the corner
 * marks where that state shows them.
 */
#include "PathButton.h"

namespace NORVELL_MINI
{
PathButton::PathButton (int itemId, juce::Path shape, PickerButtonLook::Marks cornerMarks)
    : ZorvCtrlPickerButton (itemId), outline (std::move (shape)), marks (std::move (cornerMarks))
{
}

void PathButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const auto state = PickerButtonLook::StateOf (getToggleState(), isButtonDown, isMouseOverButton);
    // The idle fill is fully transparent, so there is nothing to draw.
    if (state == PickerButtonLook::idle)
        return;
    g.setColour (PickerButtonLook::FillOf (GetKind(), state));
    g.fillPath (outline);
    if (PickerButtonLook::ShowsMarks (state))
        PaintMarks (g, marks);
}

} // namespace NORVELL_MINI

/*
 * Draws a see-through button over one control of a picture. resized() prepares the corner marks
 * from the current size, and paintButton() picks a set by state and draws it over the fill.
 * Subclasses change the look through GetKind(), GetFillShape() and resized(), while the painting
 * order stays here.
 */
#include "ZorvCtrlPickerButton.h"

namespace NORVELL_MINI
{
ZorvCtrlPickerButton::ZorvCtrlPickerButton (int itemId) : juce::Button ({})
{
    getProperties().set (idProperty, itemId);
    setTooltip ({});
    setRadioGroupId (radioGroup);
    // setSize() calls resized() at once, and inside this constructor that is this class's version,
    // so even a subclass starts with straight brackets until its size next changes.
    setSize (initialWidth, initialHeight);
}

ZorvCtrlPickerButton::~ZorvCtrlPickerButton() = default;

int ZorvCtrlPickerButton::GetItemId() const
{
    return (int) getProperties()[idProperty];
}

PickerButtonLook::State ZorvCtrlPickerButton::GetState() const noexcept
{
    return PickerButtonLook::StateOf (getToggleState(), isDown(), isOver());
}

void ZorvCtrlPickerButton::resized()
{
    hoverMarks = PickerButtonLook::Brackets (getWidth(), getHeight(), true);
    selectedMarks = PickerButtonLook::Brackets (getWidth(), getHeight(), false);
}

juce::Path ZorvCtrlPickerButton::GetFillShape() const
{
    juce::Path shape;
    shape.addRoundedRectangle (getLocalBounds().toFloat(), PickerButtonLook::plainCorner);
    return shape;
}

void ZorvCtrlPickerButton::PaintMarks (juce::Graphics& g, const PickerButtonLook::Marks& marks) const
{
    const juce::PathStrokeType stroke (PickerButtonLook::markStrokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (const auto& mark : marks)
    {
        g.setColour (juce::Colour (PickerButtonLook::markFill));
        g.fillPath (mark);
        g.setColour (juce::Colour (PickerButtonLook::markStroke));
        g.strokePath (mark, stroke);
    }
}

void ZorvCtrlPickerButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // Takes the flags JUCE passes for this paint, whereas GetState() asks the button itself.
    const auto state = PickerButtonLook::StateOf (getToggleState(), isButtonDown, isMouseOverButton);
    if (state == PickerButtonLook::idle)
        return; // the picture shows through
    g.setColour (PickerButtonLook::FillOf (GetKind(), state));
    g.fillPath (GetFillShape());
    // Marks go on after the fill, which would otherwise tint them.
    if (PickerButtonLook::ShowsMarks (state))
        PaintMarks (g, state == PickerButtonLook::hover ? hoverMarks : selectedMarks);
}

} // namespace NORVELL_MINI

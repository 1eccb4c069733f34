/*
 * Manages the caption that belongs to a control. Set builds the label and registers the control as
 * listener for the label parameter; the control then forwards its parameter changes to
 * HandleParameter and its bounds to Layout.
 */
#include "ShortcutCaption.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
void ShortcutCaption::Set (NJGuiInterface* gui, NJParameterListener* owner, const juce::String& text,
                           juce::Component* parent, int newLabelParameterId, int x, int y, juce::Colour colour)
{
    // The old parameter is let go before its label, so no notice for it arrives during the change.
    registration.Reset();
    label.reset();
    labelParameterId = newLabelParameterId;
    label = CreateShortcutLabel (text, parent);
    if (labelParameterId != -1)
        registration = NJListenerRegistration::Parameter (gui, labelParameterId, owner);
    if (label != nullptr)
    {
        const bool shown = labelParameterId != -1 && gui != nullptr && gui->GetParameter (labelParameterId) != 0.0f;
        label->setVisible (shown);
        if (! colour.isTransparent())
            label->setColour (juce::Label::textColourId, colour);
    }
    // Starts unplaced, so the next Layout works out the position afresh.
    placement = ShortcutLabelPlacement (x, y);
}

bool ShortcutCaption::HandleParameter (int id, float value)
{
    if (labelParameterId == -1 || id != labelParameterId)
        return false;
    if (label != nullptr)
        label->setVisible (value != 0.0f);
    // True even without a label, since the id still belongs to the caption.
    return true;
}

void ShortcutCaption::Layout (juce::Rectangle<int> control)
{
    if (label != nullptr)
        label->setBounds (placement.Place (control, label->getWidth()));
}

void ShortcutCaption::SetHighlighted (bool on)
{
    if (label == nullptr)
        return;
    // Colours come from the parent's skin, or from the label itself once it has no parent.
    const juce::Component* source = label->getParentComponent();
    label->SetHighlighted (on, source != nullptr ? *source : *label);
}

} // namespace NORVELL_VEXEL

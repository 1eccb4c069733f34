/*
 * Keeps a cached index in step with one parameter: a pick in the box goes out through setIndex,
 * and a notice comes back through parameterChanged, which redraws without writing.
 */
#include "VXDChoicePropertyComponent.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDChoicePropertyComponent::VXDChoicePropertyComponent (NJGuiInterface* editor, int id, const juce::String& label,
                                                        const juce::StringArray& texts, int height)
    : juce::ChoicePropertyComponent (label), gui (editor), parameterId (id)
{
    setPreferredHeight (height);
    // Must be filled before the first refresh, because the box takes its entries from this list
    // when it is made.
    choices = texts;
    // The cast drops a fraction, so 2.9 selects entry 2.
    if (gui != nullptr)
        index = (int) gui->GetParameter (parameterId);
    registration = NJListenerRegistration::Parameter (gui, parameterId, this);
    // The first refresh makes the box.
    refresh();
    if (juce::ComboBox* box = GetComboBox())
    {
        box->getProperties().set (VXDLookAndFeel::compactComboProperty, false);
        box->setColour (juce::ComboBox::textColourId, juce::Colour (orange));
        box->setColour (juce::ComboBox::buttonColourId, juce::Colour (orange).darker (0.5f));
    }
}

juce::ComboBox* VXDChoicePropertyComponent::GetComboBox() const
{
    for (juce::Component* child : getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            return box;
    return nullptr;
}

void VXDChoicePropertyComponent::setIndex (int newIndex)
{
    // Stored before the write, so getIndex already gives the new entry if a listener asks during
    // SetParameter.
    index = newIndex;
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, parameterId, (float) index, true, 0, 0);
    refresh();
}

void VXDChoicePropertyComponent::parameterChanged (int id, float value)
{
    if (id != parameterId)
        return;
    index = (int) value;
    refresh();
}

} // namespace NORVELL_VEXEL

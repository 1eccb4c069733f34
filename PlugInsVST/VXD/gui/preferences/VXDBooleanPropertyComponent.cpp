#include "VXDBooleanPropertyComponent.h"

#include "PreferenceRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDBooleanPropertyComponent::VXDBooleanPropertyComponent (NJGuiInterface* editor, int id, const juce::String& label,
                                                          const juce::String& trueText, const juce::String& falseText, int height)
    : juce::BooleanPropertyComponent (label, trueText, falseText), gui (editor), parameterId (id)
{
    setPreferredHeight (height);
    // The row's own picture shows through: no box behind the switch.
    setColour (juce::BooleanPropertyComponent::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::BooleanPropertyComponent::outlineColourId, juce::Colours::transparentBlack);
    if (gui != nullptr)
        state = PreferenceRules::BooleanState (gui->GetParameter (parameterId));
    Write();
    registration = NJListenerRegistration::Parameter (gui, parameterId, this);
    refresh();
}

void VXDBooleanPropertyComponent::Write()
{
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, parameterId, PreferenceRules::BooleanValue (state), true, 0, 0);
}

void VXDBooleanPropertyComponent::setState (bool newState)
{
    state = newState;
    Write();
    refresh();
}

void VXDBooleanPropertyComponent::parameterChanged (int id, float value)
{
    if (id != parameterId)
        return;
    state = PreferenceRules::BooleanState (value);
    refresh();
}

} // namespace NORVELL_VEXEL

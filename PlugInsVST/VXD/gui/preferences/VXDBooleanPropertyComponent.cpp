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
    // A stored value other than 0 or 1 is written back as the state it shows;
    // one that is already 0 or 1 is left alone, so opening the page is no edit.
    if (gui != nullptr)
    {
        const float stored = gui->GetParameter (parameterId);
        state = PreferenceRules::BooleanState (stored);
        if (stored != PreferenceRules::BooleanValue (state))
            Write();
    }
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

#include "VXDSliderPropertyComponent.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDSliderPropertyComponent::VXDSliderPropertyComponent (NJGuiInterface* editor, int id, const juce::String& label, float low,
                                                        float high, float step, int height)
    : juce::SliderPropertyComponent (label, low, high, step), gui (editor), parameterId (id), minimum (low), maximum (high)
{
    setPreferredHeight (height);
    // The shown value is written back only when it is not what the parameter
    // already holds, so opening the page is no edit.
    if (gui != nullptr)
    {
        const float stored = gui->GetParameter (parameterId);
        shown = Shown (stored);
        if (Normalised (shown) != stored)
            setValue (shown);
    }
    registration = NJListenerRegistration::Parameter (gui, parameterId, this);
    refresh();
}

void VXDSliderPropertyComponent::setValue (double shownValue)
{
    shown = shownValue;
    if (gui != nullptr && maximum != minimum)
        gui->SetParameter (NJGuiInterface::set, parameterId, Normalised (shown), false, 0, 0);
}

void VXDSliderPropertyComponent::parameterChanged (int id, float value)
{
    if (id != parameterId)
        return;
    shown = Shown (value);
    refresh();
}

} // namespace NORVELL_VEXEL

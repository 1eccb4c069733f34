#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A preferences row whose slider shows a normalised parameter on its own
    range (0 to 127 for the pad velocity). Moving it writes without a
    notice; built, it writes its shown value back when that is not what the
    parameter holds. */
class VXDSliderPropertyComponent : public juce::SliderPropertyComponent, private NJParameterListener
{
public:
    VXDSliderPropertyComponent (NJGuiInterface* gui, int parameterId, const juce::String& label, float minimum, float maximum,
                                float step, int height);

    int GetParameterId() const noexcept { return parameterId; }
    juce::Slider& GetSlider() noexcept { return slider; }

    void setValue (double shownValue) override;
    double getValue() const override { return shown; }

private:
    void parameterChanged (int id, float value) override;
    double Shown (float value) const noexcept { return minimum + (maximum - minimum) * value; }
    float Normalised (double shownValue) const noexcept { return (float) ((shownValue - minimum) / (maximum - minimum)); }

    NJGuiInterface* gui;
    int parameterId;
    float minimum, maximum;
    double shown = 0.0;
    NJListenerRegistration registration;
};

} // namespace NORVELL_VEXEL

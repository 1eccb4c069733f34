#pragma once

#include "ModuleEditContext.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One unit of an assignable knob: its mode, the module it targets, the
    parameter or connection amount of that module, and the range the knob
    sweeps. It edits the unit's words of the program's assignment record in
    place and follows the graph editor's connection changes. */
class VXDParameterAssignSlide : public juce::Component,
                                private juce::ComboBox::Listener,
                                private juce::Slider::Listener,
                                private NJGuiMessageListener
{
public:
    /** `context.track` is instrument + 1. */
    VXDParameterAssignSlide (const ModuleEditContext& context, int instrument, int knob, int unit);
    ~VXDParameterAssignSlide() override;

    juce::ComboBox& GetModeBox() noexcept { return mode; }
    juce::ComboBox& GetModuleBox() noexcept { return module; }
    juce::ComboBox& GetParamBox() noexcept { return param; }
    juce::Slider& GetMinSlider() noexcept { return minimum; }
    juce::Slider& GetMaxSlider() noexcept { return maximum; }
    /** The unit's 15 words; null without a program. */
    int16_t* Words() const noexcept;

    void resized() override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;

private:
    void Fill();
    void BuildParamList (int instance);
    void SetTarget (int id);
    void ResetUnit();
    void UpdateValue();
    void UpdatePitchFlag();
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void SetSliders (bool enabled, bool visible, double low, double high, double minValue, double maxValue);

    ModuleEditContext context;
    int instrument, knob, unit;
    juce::ComboBox mode { "Mode" }, module { "Module" }, param { "Param" };
    juce::Slider minimum { "MinVal" }, maximum { "MaxVal" };
    NJListenerRegistration changes;
};

} // namespace NORVELL_VEXEL

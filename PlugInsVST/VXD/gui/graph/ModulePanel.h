#pragma once

#include "ModuleEditContext.h"
#include "ModulePanelTable.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/modules/runtime/ModuleInstance.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The middle of a module window: the controls of one module kind's panel
    (its row of the panel table) bound to the parameter words of one module
    of the shown track program, with the kind's curve view. A control change
    writes the raw word through the UI event manager; the controls start
    from the stored record and follow the track's three assignable knobs
    where a knob's unit targets one of the panel's parameters. */
class ModulePanel : public juce::Component,
                    private juce::Slider::Listener,
                    private juce::ComboBox::Listener,
                    private juce::Button::Listener,
                    private NJParameterListener
{
public:
    static constexpr float rawScale = 6.151575e-5f;

    ModulePanel (const ModuleEditContext& context, const ModulePanelSpec& spec, int instance, const juce::String& name);
    ~ModulePanel() override;

    /** Shows a raw value in the slider or combo of that index, without notification. */
    void UpdateControl (int index, int raw);
    double ValueFromRaw (int index, int raw) const noexcept;

    const ModulePanelSpec& GetSpec() const noexcept { return spec; }
    juce::Slider* FindSlider (int index) const noexcept;
    juce::ComboBox* FindCombo (int index) const noexcept;
    juce::ToggleButton* FindToggle (int index) const noexcept;
    juce::Component* GetCurveView() const noexcept { return curveView.get(); }
    juce::Label* GetFrequencyLabel() const noexcept { return frequencyLabel.get(); }
    /** The module's engine values as its stored record loads them: what the curve view draws. */
    ModuleInstance& GetShownState() noexcept { return shownState.header; }

    void paint (juce::Graphics& g) override;

    // NJParameterListener: the assignable-knob follow-up.
    void parameterChanged (int id, float value) override;

private:
    void AddControl (const ModuleControlSpec& control);
    int StoredRaw (int index) const noexcept;
    void Write (const ModuleControlSpec& control, double value);
    void RefreshAfterWrite();
    void LoadShownState();
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* combo) override;
    void buttonClicked (juce::Button* button) override;
    const ModuleControlSpec* SpecOf (const juce::Component* control) const noexcept;

    ModuleEditContext context;
    const ModulePanelSpec& spec;
    int instance;
    static constexpr size_t shownStateBytes = 512;
    /** Filled by the kind's own LOAD from the stored record, as the engine fills its copy; the
        program's engine image is filled only when the kernel takes the program, so it is not read. */
    ModuleInstanceStorage<shownStateBytes> shownState;
    struct Control
    {
        const ModuleControlSpec* spec;
        std::unique_ptr<juce::Component> component;
        std::unique_ptr<juce::Label> caption;
    };
    std::vector<Control> controls;
    std::unique_ptr<juce::Component> curveView;
    std::unique_ptr<juce::Label> frequencyLabel;
    std::array<NJListenerRegistration, 3> knobListeners;
};

} // namespace NORVELL_VEXEL

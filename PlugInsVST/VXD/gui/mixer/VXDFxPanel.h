#pragma once

#include "EffectSwitchLaw.h"
#include "VXDFxPreset.h"
#include "VocalFilterComponentXY.h"
#include "VXDTwoOrThreeOrFourValueSwitch.h"
#include "VXInvisibleButton.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/widgets/VXDFxDryWetSlider.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class FXEditorListener;
class NJGuiInterface;
class NorvellPreset;

/** The editor of one effect slot: its kind's panel, built from the effect
    panel table (knobs, faders, toggles and switches on the kind's picture),
    with the title button that changes the kind, the on/off box and the
    dry/wet fader. SetSlot binds every control to the slot's knobs: control
    id k drives the slot's knob k. On the kit preset it records which preset
    the slot took last and whether the user changed a control since.
    Message thread only. */
class VXDFxPanel : public juce::Component,
                   public juce::Button::Listener,
                   public NJParameterListener,
                   public VXDTwoOrThreeOrFourValueSwitchListener,
                   private juce::ComboBox::Listener,
                   private juce::Slider::Listener
{
public:
    static constexpr int bypassKnob = 10;
    static constexpr int dryWetKnob = 11;

    VXDFxPanel (NJGuiInterface* gui, FXEditorListener* listener, int kind);
    ~VXDFxPanel() override;

    /** The data folder whose "Fx" folder holds the preset files (the plug-in's unless set before SetSlot). */
    void SetPresetFolder (const juce::File& dataFolder) { presetFolder = dataFolder; }
    /** `kit`: the kit preset the slot's preset attributes are written on (none: nothing is recorded). */
    void SetSlot (int strip, int slot, NorvellPreset* kit = nullptr);
    int GetKind() const noexcept { return spec.kind; }
    int GetStrip() const noexcept { return strip; }
    int GetSlot() const noexcept { return slot; }
    const vexel_resources::FxPanelSpec& GetSpec() const noexcept { return spec; }

    int KnobCount() const noexcept { return (int) knobs.size(); }
    int SliderCount() const noexcept { return (int) sliders.size(); }
    int ToggleCount() const noexcept { return (int) toggles.size(); }
    int SwitchCount() const noexcept { return (int) switches.size(); }
    VXDMixerKnob& GetKnob (int i) { return *knobs[(size_t) i].control; }
    VXDFxDryWetSlider& GetSlider (int i) { return *sliders[(size_t) i].control; }
    juce::ToggleButton& GetToggle (int i) { return *toggles[(size_t) i].control; }
    VXDTwoOrThreeOrFourValueSwitch& GetSwitch (int i) { return *switches[(size_t) i]; }
    juce::ToggleButton& GetOnOffBox() noexcept { return onOff; }
    VXDFxDryWetSlider& GetDryWet() noexcept { return dryWet; }
    VXInvisibleButton& GetTitleButton() noexcept { return title; }
    /** The knob id of each knob, slider and toggle, in list order. */
    int KnobId (int i) const { return knobs[(size_t) i].id; }
    int SliderId (int i) const { return sliders[(size_t) i].id; }
    int ToggleId (int i) const { return toggles[(size_t) i].id; }

    /** The kind the title menu chose: tells the mixer (which rebuilds the window). */
    void ChooseKind (int kind);

    // Presets of the panel's kind.
    VXDFxPreset MakePresetFromState (const juce::String& name);
    /** The combo lists the kind's presets and shows the first that matches the controls. */
    void RebuildPresetList();
    /** Sets the controls from the preset the combo shows (values kept to each control). */
    void ApplySelectedPreset();
    /** Saves the controls as a new preset; the message to show when the name is refused, else empty. */
    juce::String SaveAs (const juce::String& name);
    /** A control changed by the user: the first change after a preset was
        applied marks the slot's preset modified; later ones change nothing more. */
    void MarkPresetModified();
    void DeleteUserPreset (const juce::String& name);
    juce::ComboBox& GetPresetCombo() noexcept { return presets; }
    /** The vocal filter's vowel pad; null on every other panel. */
    VocalFilterComponentXY* GetVowelPad() noexcept { return vowelPad.get(); }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void OnSwitchChanged (int switchId, int parameterId, int position) override;
    void paint (juce::Graphics&) override;

private:
    template <typename Control>
    struct Bound
    {
        std::unique_ptr<Control> control;
        int id = 0;
    };

    int SlotParameter (int knob) const;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override { MarkPresetModified(); }
    void SetKitAttribute (const juce::String& key, const juce::String& value);
    bool Matches (const VXDFxPreset& preset);
    void ShowSaveField (bool shown);
    void UpdateEnables();
    void ClickedDelayToggle (juce::Button* button);

    NJGuiInterface* gui;
    FXEditorListener* listener;
    const vexel_resources::FxPanelSpec& spec;
    juce::Image background;
    int strip = -1, slot = -1;
    NorvellPreset* kit = nullptr;
    /** Set while a preset is applied, and from the first user change after it until the next. */
    bool presetLatch = false;

    VXInvisibleButton title;
    juce::ToggleButton onOff;
    VXDFxDryWetSlider dryWet;
    std::vector<Bound<VXDMixerKnob>> knobs;
    std::vector<Bound<VXDFxDryWetSlider>> sliders;
    std::vector<Bound<juce::ToggleButton>> toggles;
    std::vector<std::unique_ptr<VXDTwoOrThreeOrFourValueSwitch>> switches;
    NJListenerRegistration bypassRegistration;
    int bypassParameter = -1;
    juce::File presetFolder;
    bool presetsAcquired = false;
    juce::ComboBox presets { "Presets" };
    juce::TextButton save { "Save" }, remove { "Del" };
    juce::TextEditor saveName;
    juce::TextButton saveOk { "OK" }, saveCancel { "Cancel" };
    juce::Label saveMessage;
    std::unique_ptr<VocalFilterComponentXY> vowelPad;
};

} // namespace NORVELL_VEXEL

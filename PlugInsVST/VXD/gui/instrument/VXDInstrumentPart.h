#pragma once

#include "VXDAnalogPart.h"
#include "VXDLabel.h"
#include "VXDLayerPart.h"
#include "VXDPhysicalPart.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class LayerSampleSource;
class VXDPreset;
class VXDPresetFilterManager;

/** The main area of the instrument edit view: the instrument's generator,
    type and name, and the parts of its generator: for a sample instrument
    its six layers with their buttons, layer mode and link; for a physical
    model its recorded values (sound-designer mode); for every generator the
    six assignable knobs. */
class VXDInstrumentPart : public juce::Component,
                          private juce::ComboBox::Listener,
                          private juce::Button::Listener,
                          private juce::Label::Listener,
                          public juce::TextEditor::Listener
{
public:
    static constexpr int layerCount = 6;
    static constexpr int typeCount = 19;
    static constexpr int otherType = 18;
    static constexpr const char* drumKey = "Drum";
    static constexpr const char* drumNameKey = "Drum_name";
    static constexpr const char* newInstrumentText = "New Instrument";

    VXDInstrumentPart (NJGuiInterface* gui, VXDPreset* kitPreset, LayerSampleSource* samples, VXDPresetFilterManager* currentProject,
                       VXDPresetFilterManager* libraryContext);
    ~VXDInstrumentPart() override;

    void SetInstrument (int n, int generator, const juce::String& drumText);
    void SetKitPreset (VXDPreset* preset);
    void RefillDrumList();
    void SelectLayer (int layer);
    /** False (after telling the user) when the file is neither WAV nor AIFF. */
    bool LoadFileIntoSelectedLayer (const juce::File& file);
    void UpdateNameLabel();

    int GetInstrument() const noexcept { return instrument; }
    int GetGenerator() const noexcept { return generator; }
    int GetSelectedLayer() const noexcept { return selectedLayer; }
    VXDLayerPart& GetLayerPart (int i) noexcept { return *layers[(size_t) i]; }
    VXDSwitchButton& GetLayerButton (int i) noexcept { return *layerButtons[(size_t) i]; }
    VXDAnalogPart& GetAnalogPart() noexcept { return analog; }
    VXDPhysicalPart& GetPhysicalPart() noexcept { return physical; }
    juce::ComboBox& GetGeneratorCombo() noexcept { return generatorCombo; }
    juce::ComboBox& GetDrumCombo() noexcept { return drumCombo; }
    juce::ComboBox& GetLayerModeCombo() noexcept { return layerModeCombo; }
    VXDLabel& GetNameLabel() noexcept { return nameLabel; }
    juce::TextEditor& GetNewNameEditor() noexcept { return *newNameEditor; }
    juce::ToggleButton& GetLinkButton() noexcept { return linkButton; }

    /** The instrument type of a drum name: its index among the type names, else 18. */
    static int TypeOfDrumName (const juce::String& name);

    /** The new-name editor: Return keeps the name, Escape or a lost focus forgets it. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void CloseNewNameEditor();
    juce::String DrumAttribute() const;
    void ShowLayerRow();

    NJGuiInterface* gui;
    VXDPreset* kitPreset;
    LayerSampleSource* samples;
    VXDPresetFilterManager* currentProject;
    VXDPresetFilterManager* libraryContext;
    int instrument = 0;
    int selectedLayer = 0;
    int generator = 0;

    juce::ComboBox generatorCombo { "Gen Type" };
    juce::ComboBox drumCombo { "Drum" };
    VXDLabel nameLabel { "name", {} };
    std::unique_ptr<juce::TextEditor> newNameEditor;
    std::array<std::unique_ptr<VXDSwitchButton>, layerCount> layerButtons;
    std::array<std::unique_ptr<VXDLayerPart>, layerCount> layers;
    VXDPhysicalPart physical;
    VXDAnalogPart analog;
    juce::ToggleButton linkButton;
    juce::ComboBox layerModeCombo { "Layer Mode" };
};

} // namespace NORVELL_VEXEL

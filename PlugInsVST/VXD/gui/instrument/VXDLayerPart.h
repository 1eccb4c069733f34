#pragma once

#include "VXDClickableLabel.h"
#include "VXDWaveformComponent.h"

#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

#include <memory>

namespace NORVELL_VEXEL
{
class LayerSampleSource;
class NJGuiInterface;
class VXDInstrumentPart;
class VXDPresetFilterManager;

/** One of a sample instrument's six layers: its sample's name (a click
    opens the browser), the waveform with its start and end lines, reverse
    and clear keys and the layer's gain. Linked, an edit of one layer is
    made on all six. Edits go to the sample that the layer's slot holds. */
class VXDLayerPart : public juce::Component,
                     private juce::Button::Listener,
                     private juce::Slider::Listener,
                     public VXDWaveformComponentListener
{
public:
    static constexpr const char* noSampleText = "No sample";
    static constexpr const char* addSampleText = "Click to add a sample";
    static constexpr const char* factorySampleText = "Factory Sample";

    VXDLayerPart (NJGuiInterface* gui, int instrument, int layer, VXDInstrumentPart* parent, VXDPresetFilterManager* currentProject,
                  LayerSampleSource* samples);
    ~VXDLayerPart() override;

    void LoadSample (const juce::File& file, int n, int i);
    void ClearSample();
    void SetReverse (bool on);
    void SetLinked (bool on) noexcept { linked = on; }
    bool IsLinked() const noexcept { return linked; }

    int GetInstrument() const noexcept { return instrument; }
    int GetLayer() const noexcept { return layer; }
    const juce::File& GetFile() const noexcept { return file; }
    VXDClickableLabel& GetSampleLabel() noexcept { return sampleLabel; }
    VXDSwitchButton& GetReverseButton() noexcept { return *reverseButton; }
    VXDSwitchButton& GetClearButton() noexcept { return *clearButton; }
    VXDWaveformComponent& GetWaveform() noexcept { return waveform; }
    VXDMixerKnob& GetGainKnob() noexcept { return *gain; }

    void markersChanged (float a, float b, float c, float d) override;
    void sampleFileDropped (const juce::String& path) override;
    void waveformEditFinished() override;

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    /** Sets a field of the layer's sample, or of the six layers' when linked. */
    void SetSampleField (int field, double value);
    void SetLayerSampleField (int layerIndex, int field, double value);
    void ShowRecordedMarkers();

    NJGuiInterface* gui;
    int instrument;
    int layer;
    VXDInstrumentPart* parent;
    VXDPresetFilterManager* currentProject;
    LayerSampleSource* samples;
    juce::File file;
    bool linked = false;
    VXDClickableLabel sampleLabel;
    std::unique_ptr<VXDSwitchButton> reverseButton, clearButton;
    VXDWaveformComponent waveform;
    std::unique_ptr<VXDMixerKnob> gain;
};

} // namespace NORVELL_VEXEL

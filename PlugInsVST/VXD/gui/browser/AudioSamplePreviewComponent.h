#pragma once

#include "AudioSamplePreviewGainSlider.h"
#include "AudioSamplePreviewPlayButton.h"
#include "VXDAudioSource.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class SamplePreviewHost;

/** The disk page's preview of the selected audio file: its type, length,
    rate and depth, "Play" with a progress bar, a gain knob, "Auto preview",
    "In Patch preview" (the file put for the time being into a layer of an
    instrument, which plays a note instead) and the instrument and layer it
    goes into. A plain preview is played by the engine from a source read
    ahead on a worker thread. Message thread. */
class AudioSamplePreviewComponent : public juce::Component,
                                    public juce::Button::Listener,
                                    public juce::ComboBox::Listener,
                                    public juce::Slider::Listener,
                                    public juce::ChangeListener,
                                    private juce::MultiTimer
{
public:
    enum TimerId
    {
        openTimer = 0,
        progressTimer = 1,
        repaintTimer = 2
    };
    static constexpr int timerMs = 100;
    static constexpr const char* stateTag = "PreviewSampleButtonState";
    static constexpr int layerCount = 6;
    static constexpr int instrumentCount = 16;

    AudioSamplePreviewComponent (SamplePreviewHost& host, int instrument);
    ~AudioSamplePreviewComponent() override;

    /** A new file opens 100 ms later; the same file again changes nothing. */
    void SetFile (const juce::File& file, bool autoPlay);
    void SelectInstrument (int index);
    void StopPreview();
    std::unique_ptr<juce::XmlElement> SaveState() const;
    void RestoreState (const juce::XmlElement* state);

    /** What expires when (public so that tests run the timers without waiting). */
    void OnTimer (int timerId);

    const juce::File& GetCurrentFile() const noexcept { return currentFile; }
    /** The instance the panel previews through (the disk page's in-patch loads go there too). */
    SamplePreviewHost& GetHost() noexcept { return host; }
    VXDAudioSource& GetSource() noexcept { return *source; }
    AudioSamplePreviewPlayButton& GetPlayButton() noexcept { return playButton; }
    juce::ToggleButton& GetAutoPreview() noexcept { return autoPreview; }
    juce::ToggleButton& GetInPatchPreview() noexcept { return inPatchPreview; }
    juce::ComboBox& GetInstrumentBox() noexcept { return instrumentBox; }
    juce::ComboBox& GetLayerBox() noexcept { return layerBox; }
    AudioSamplePreviewGainSlider& GetGainKnob() noexcept { return gainKnob; }
    /** The value labels: type, duration, sample rate, bit depth. */
    const juce::Label& GetValueLabel (int row) const { return *valueLabels[(size_t) row]; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void timerCallback (int timerId) override { OnTimer (timerId); }
    void OpenCurrentFile();
    void FillLayerBox (int instrument);
    void TransportChanged();

    SamplePreviewHost& host;
    juce::File currentFile;
    bool autoPlay = false;
    bool shownPlaying = false;
    std::unique_ptr<VXDAudioSource> source;

    AudioSamplePreviewPlayButton playButton;
    std::array<std::unique_ptr<juce::Label>, 4> headingLabels, valueLabels;
    juce::Label volumeLabel { "VOLUME", "VOLUME" };
    AudioSamplePreviewGainSlider gainKnob;
    juce::ToggleButton autoPreview { "Auto preview" };
    juce::ToggleButton inPatchPreview { "In Patch preview" };
    juce::ComboBox instrumentBox { "instr_num" };
    juce::ComboBox layerBox { "layer_num" };
};

} // namespace NORVELL_VEXEL

#pragma once

#include "InstrumentDrumPicture.h"
#include "LayerRecords.h"
#include "VXDFilterPart.h"
#include "VXDInstrumentPart.h"
#include "VXDVolumePanPart.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/InstrumentEditView.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDUIEventManager;

/** The editor of one drum instrument, beside the studio page's strips: it
    follows the selected drum (parameter 3116) and shows its instrument
    part, filter, volume and pan, and the drum picture that plays it. A
    sound file dropped for an instrument (GUI message 19) makes it a sample
    instrument, after asking, and loads the file into the selected layer. */
class VXDInstrumentEditView : public InstrumentEditView,
                              private juce::Button::Listener,
                              public NJParameterListener,
                              public NJGuiMessageListener
{
public:
    enum BackgroundMode
    {
        analogMode = 0,
        sampleMode = 1,
        physicalMode = 2
    };

    static constexpr int screenPictureId = 10;
    static constexpr int lowerStripHeight = 74;
    static constexpr int drumPictureY = 30;
    static constexpr int drumPictureHeight = 110;
    static constexpr const char* changeToSampleQuestion =
        "Do you want to change your instrument type to sample?\nAny previous change on this instrument will be lost.";

    /** The records and files of the instance's sample instruments, for the layer parts. */
    static std::unique_ptr<LayerSampleSource> MakeSampleSource (VXDPresetChunkManager* chunkManager, VXDUIEventManager* eventManager);

    VXDInstrumentEditView (NJGuiInterface* gui, int instanceNumber, NorvellPreset* kitPreset, std::unique_ptr<LayerSampleSource> samples,
                           VXDPresetFilterManager* currentProject, VXDPresetFilterManager* libraryContext);
    ~VXDInstrumentEditView() override;

    void SetCurrentInstrument (int n) override;
    void SetKitPreset (NorvellPreset* preset) override;
    void SetVolumeKnobValue (float value) { volumePan.SetVolumeKnobValue (value); }
    void SetPanKnobValue (float value) { volumePan.SetPanKnobValue (value); }
    void SetBackgroundMode (int mode);

    int GetCurrentInstrument() const noexcept override { return instrument; }
    int GetBackgroundMode() const noexcept { return backgroundMode; }
    int GetInstrumentType() const noexcept { return instrumentType; }
    int GetGenerator() const noexcept { return generator; }
    VXDInstrumentPart& GetInstrumentPart() noexcept { return instrumentPart; }
    VXDFilterPart& GetFilterPart() noexcept { return filter; }
    VXDVolumePanPart& GetVolumePanPart() noexcept { return volumePan; }
    InstrumentDrumPicture& GetDrumPicture() noexcept { return drum; }

    /** The velocity of a press at y on a picture h high: higher plays louder. */
    static int VelocityOfPress (int y, int h) noexcept;

    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void InstrumentFileDropped (int track, bool load, const juce::File& file);
    void LoadPictures();

    NJGuiInterface* gui;
    std::unique_ptr<LayerSampleSource> samples;
    VXDPreset* kitPreset = nullptr;
    int instrument = 0;
    int instrumentType = 0;
    int generator = 0;
    int filterTypeIndex = 0;
    int backgroundMode = analogMode;

    VXDInstrumentPart instrumentPart;
    VXDFilterPart filter;
    InstrumentDrumPicture drum;
    VXDVolumePanPart volumePan;
    juce::Image screenPicture, analogBackground, physicalBackground;

    NJListenerRegistration typeRegistration;
    std::array<NJListenerRegistration, 6> registrations;
    NJListenerRegistration fileRegistration;
};

} // namespace NORVELL_VEXEL

/*
 * Shows and edits one layer of a sample instrument. LoadSample points the part at an instrument
 * and layer, then fills the display from the sound file and the recorded sample fields. Edits
 * leave by three paths: direction and markers as sample fields through the sample editor listener,
 * gain as parameters, and files as GUI messages. While linked is set, direction, marker and gain
 * edits are applied to the other layers as well, with the parent giving access to their displays.
 */
#include "VXDLayerPart.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "InstrumentKnobs.h"
#include "InstrumentLook.h"
#include "InstrumentParameterIds.h"
#include "LayerRecords.h"
#include "VXDInstrumentPart.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/commands/SampleEditorListener.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;
using vexel_resources::LoosePicture;

namespace
{
constexpr int directionField = 4;
constexpr int startField = 8;
constexpr int endField = 9;
constexpr int forward = 1;
constexpr int reverse = 2;

SwitchButtonPictures Pictures (LoosePicture normal, LoosePicture hover, LoosePicture on, LoosePicture onHover)
{
    using S = SwitchButtonPictures::State;
    return SwitchButtonPictures::Of ({ { S::normal, EmbeddedPictures::Load (normal) },
                                       { S::hover, EmbeddedPictures::Load (hover) },
                                       { S::pressed, EmbeddedPictures::Load (on) },
                                       { S::onNormal, EmbeddedPictures::Load (on) },
                                       { S::onHover, EmbeddedPictures::Load (onHover) },
                                       { S::onPressed, EmbeddedPictures::Load (on) } });
}

// The name is tested first, so a file whose name does not fit is not opened at all. Null leaves
// the waveform without a reader.
std::unique_ptr<juce::AudioFormatReader> OpenReader (const juce::File& file)
{
    if (! SoundFileReaders::IsSoundFileName (file.getFullPathName()))
        return nullptr;
    return SoundFileReaders::Open (file);
}
} // namespace

VXDLayerPart::VXDLayerPart (NJGuiInterface* gui, int n, int i, VXDInstrumentPart* parent, VXDPresetFilterManager* currentProject,
                            LayerSampleSource* samples)
    : gui (gui), instrument (n), layer (i), parent (parent), currentProject (currentProject), samples (samples),
      sampleLabel (gui, n, i),
      reverseButton (std::make_unique<VXDSwitchButton> (gui, -1, Pictures (LoosePicture::layerReverseOff, LoosePicture::layerReverseHover,
                                                                           LoosePicture::layerReverseOn, LoosePicture::layerReverseOn))),
      clearButton (std::make_unique<VXDSwitchButton> (gui, -1, Pictures (LoosePicture::layerClearNormal, LoosePicture::layerClearHover,
                                                                         LoosePicture::layerClearPressed, LoosePicture::layerClearHover))),
      gain (InstrumentKnobs::Make (gui, Ids::LayerGain (n, i), Ids::noMotion))
{
    sampleLabel.setText (addSampleText, juce::dontSendNotification);
    sampleLabel.setFont (InstrumentLook::MainFont (12.0f));
    addAndMakeVisible (sampleLabel);
    reverseButton->setClickingTogglesState (true);
    reverseButton->addListener (this);
    addAndMakeVisible (*reverseButton);
    // Escape acts as a click on this button and so ends in ClearSample. The button stays disabled
    // until LoadSample finds an existing file.
    clearButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    clearButton->addListener (this);
    clearButton->setEnabled (false);
    addAndMakeVisible (*clearButton);
    waveform.AddListener (this);
    addAndMakeVisible (waveform);
    gain->addListener (this);
    addAndMakeVisible (*gain);
}

VXDLayerPart::~VXDLayerPart()
{
    gain->removeListener (this);
    waveform.RemoveListener (this);
    clearButton->removeListener (this);
    reverseButton->removeListener (this);
}

// The instrument and layer numbers are stored first because ShowRecordedMarkers looks up the
// record through them. An empty or missing file gives the add-sample text, a disabled clear button
// and no reader. In a factory project a fixed text stands in for the file name.
void VXDLayerPart::LoadSample (const juce::File& newFile, int n, int i)
{
    JUCE_ASSERT_MESSAGE_THREAD
    instrument = n;
    layer = i;
    file = newFile;
    sampleLabel.SetInstrument (n);
    const NorvellPreset* project = currentProject != nullptr ? currentProject->GetCurrentPreset() : nullptr;
    const bool isFactory = project != nullptr && project->GetAttribute ("Fact_User") == "Factory";
    const bool exists = file != juce::File() && file.existsAsFile();
    sampleLabel.setText (exists ? (isFactory ? juce::String (factorySampleText) : file.getFileName()) : juce::String (addSampleText),
                         juce::dontSendNotification);
    sampleLabel.setTooltip (file.getFullPathName());
    clearButton->setEnabled (exists);
    waveform.SetReader (exists ? OpenReader (file) : nullptr);
    ShowRecordedMarkers();
    resized();

    int length = 0;
    const int sample = samples != nullptr ? samples->GetLayerSample (n, i) : LayerRecords::noSample;
    const int16_t* record = sample != LayerRecords::noSample ? samples->GetRecord (n, sample, length) : nullptr;
    // Without a sample the record is null and length is 0, and SampleRange is still asked for the
    // range and direction.
    const bool reversed = LayerRecords::SampleRange (record, length).reversed;
    SetReverse (reversed);
    // Set silently, since a notification would reach buttonClicked and write the direction back as
    // if the user had changed it.
    reverseButton->setToggleState (reversed, juce::dontSendNotification);
    InstrumentKnobs::Rebind (*gain, Ids::LayerGain (n, i), Ids::noMotion);
}

// The record holds percentages and the waveform takes fractions. Start and end are each passed
// twice, so a range of 25 to 80 becomes 0.25, 0.25, 0.8, 0.8.
void VXDLayerPart::ShowRecordedMarkers()
{
    int length = 0;
    const int sample = samples != nullptr ? samples->GetLayerSample (instrument, layer) : LayerRecords::noSample;
    const int16_t* record = sample != LayerRecords::noSample ? samples->GetRecord (instrument, sample, length) : nullptr;
    const LayerRecords::Range range = LayerRecords::SampleRange (record, length);
    waveform.SetMarkers (range.start * 0.01f, range.start * 0.01f, range.end * 0.01f, range.end * 0.01f);
}

// Empties the display, then sends the same message type that loads a sample, but with an empty
// File. The slots match those of LoadFileIntoSelectedLayer: instrument in 0, layer in 1.
void VXDLayerPart::ClearSample()
{
    sampleLabel.setText (noSampleText, juce::dontSendNotification);
    clearButton->setEnabled (false);
    waveform.SetReader (nullptr);
    file = juce::File();
    auto message = std::make_unique<NJGuiMessageWithFile> (juce::File(), 4, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, layer);
    message->SetInt (2, 0);
    message->SetInt (3, 1);
    gui->SendGuiMessage (NJGuiMessageType::loadLayerSample, std::move (message), false);
}

// Changes the display only; the direction field is written by buttonClicked. The markers are read
// from the record again after the waveform has been turned.
void VXDLayerPart::SetReverse (bool on)
{
    waveform.SetReversed (on);
    ShowRecordedMarkers();
    repaint();
}

// Does nothing without a listener or when the layer has no sample, so a linked edit passes over
// empty layers. Each layer's own sample number is looked up here.
void VXDLayerPart::SetLayerSampleField (int layerIndex, int field, double value)
{
    SampleEditorListener* listener = gui->GetSampleEditorListener();
    const int sample = samples != nullptr ? samples->GetLayerSample (instrument, layerIndex) : LayerRecords::noSample;
    if (listener == nullptr || sample == LayerRecords::noSample)
        return;
    SampleInstrumentItem item;
    item.track = instrument;
    item.zone = LayerRecords::firstZone;
    item.sample = sample;
    item.childNumber = layerIndex;
    listener->SetSampleInstrumentItemField (VXDSampleInstrumentEditor::sampleLevel, item, field, value);
}

void VXDLayerPart::SetSampleField (int field, double value)
{
    if (! linked)
    {
        SetLayerSampleField (layer, field, value);
        return;
    }
    for (int k = 0; k < Ids::layerCount; ++k)
        SetLayerSampleField (k, field, value);
}

void VXDLayerPart::buttonClicked (juce::Button* button)
{
    if (button == reverseButton.get())
    {
        const bool on = reverseButton->getToggleState();
        // The field is written before SetReverse, which reads the record again for the markers.
        // The toggle state is already the new one: on writes 2, off writes 1.
        SetSampleField (directionField, on ? reverse : forward);
        if (linked && parent != nullptr)
            for (int k = 0; k < Ids::layerCount; ++k)
                parent->GetLayerPart (k).SetReverse (on);
        else
            SetReverse (on);
    }
    else if (button == clearButton.get())
        ClearSample();
}

void VXDLayerPart::sliderValueChanged (juce::Slider*)
{
    if (linked)
        for (int k = 0; k < Ids::layerCount; ++k)
            if (k != layer)
                gui->SetParameter (NJGuiInterface::set, Ids::LayerGain (instrument, k), (float) gain->getValue(), true, 0, 0);
    repaint();
}

void VXDLayerPart::markersChanged (float a, float, float, float d)
{
    // A marker that did not move arrives as the unchanged value and is not written. The others go
    // from fraction to percent, so 0.8 is stored as 80, the reverse of ShowRecordedMarkers.
    if (a != WaveformHandles::unchanged)
        SetSampleField (startField, a * 100.0);
    if (d != WaveformHandles::unchanged)
        SetSampleField (endField, d * 100.0);
}

// A dropped file goes out as an instrument file, without a layer number, and this part's own
// display is not touched here.
void VXDLayerPart::sampleFileDropped (const juce::String& path)
{
    auto message = std::make_unique<NJGuiMessageWithFile> (juce::File (path), 2, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, 1);
    gui->SendGuiMessage (NJGuiMessageType::instrumentFile, std::move (message), false);
}

void VXDLayerPart::waveformEditFinished()
{
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, layer);
    gui->SendGuiMessage (NJGuiMessageType::fitEnvelopes, std::move (message), false);
}

// The label's width shrinks with the part and stops at 0: a width of 400 gives 182, a width below
// 218 gives 0. The gain knob keeps its distance from the right edge, while waveform and buttons
// stay at fixed places.
void VXDLayerPart::resized()
{
    const int w = getWidth();
    sampleLabel.setBounds (190, 3, juce::jmax (0, w - 218), 20);
    reverseButton->setTopLeftPosition (300, 36);
    gain->setTopLeftPosition (w - 53, 102);
    waveform.setBounds (0, 25, 290, 115);
    clearButton->setTopLeftPosition (336, 4);
}

} // namespace NORVELL_VEXEL

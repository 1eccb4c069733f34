/*
 * Previews a sample file in one of two ways: directly through its own audio source, or as a note
 * of the instrument when in-patch preview is on. SetFile() only stores the file and starts a
 * timer; OpenCurrentFile() then opens it, fills in the labels, gives the reader to the source and
 * may start playing. Change messages from the source lead to TransportChanged(), which updates the
 * button, picks the next timer and hands the source over. The other controls write their values to
 * the host's parameters.
 */
#include "AudioSamplePreviewComponent.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "BrowserColours.h"
#include "BrowserParameterIds.h"
#include "SampleInfoText.h"
#include "SamplePreviewHost.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

namespace
{
// Both arrays share one order, which OpenCurrentFile() relies on when it fills valueLabels by
// number.
const char* const headings[] = { "File Type:", "Duration:", "Sample Rate:", "Bitdepth:" };
const char* const valueNames[] = { "Type", "Duration", "Sample Rate", "Bitdepth" };

juce::Font LabelFont()
{
    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (15.0f);
    return font;
}
} // namespace

AudioSamplePreviewComponent::AudioSamplePreviewComponent (SamplePreviewHost& previewHost, int instrument)
    : host (previewHost),
      source (std::make_unique<VXDAudioSource> ([&previewHost] (uint32_t handle) { previewHost.SendPreviewObject (handle); })),
      gainKnob (ImageRegistry::GetImage (ImageKey::Of ((int) RegistryImageId::encoderStrip, 0, 0)), vexel_resources::knobFrameCount)
{
    source->addChangeListener (this);

    addAndMakeVisible (playButton);
    playButton.addListener (this);
    for (size_t i = 0; i < headingLabels.size(); ++i)
    {
        headingLabels[i] = std::make_unique<juce::Label> (headings[i], headings[i]);
        valueLabels[i] = std::make_unique<juce::Label> (valueNames[i], juce::String());
        for (auto* label : { headingLabels[i].get(), valueLabels[i].get() })
        {
            label->setFont (LabelFont());
            addAndMakeVisible (label);
        }
        headingLabels[i]->setColour (juce::Label::textColourId, BrowserColours::caption);
    }
    volumeLabel.setFont (LabelFont());
    volumeLabel.setColour (juce::Label::textColourId, BrowserColours::caption);
    addAndMakeVisible (volumeLabel);

    gainKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    gainKnob.setRange (0.0, 2.0, 0.0001);
    gainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    gainKnob.addListener (this);
    addAndMakeVisible (gainKnob);
    // Runs sliderValueChanged() at once, so the source must already exist; it starts with gain 1.0
    // and the host with velocity 0.5.
    gainKnob.setValue (1.0, juce::sendNotificationSync);

    for (auto* toggle : { &autoPreview, &inPatchPreview })
    {
        toggle->addListener (this);
        addAndMakeVisible (toggle);
    }
    for (int i = 1; i <= instrumentCount; ++i)
        instrumentBox.addItem ("Instrument " + juce::String (i), i);
    instrumentBox.addListener (this);
    layerBox.addListener (this);
    addAndMakeVisible (instrumentBox);
    addAndMakeVisible (layerBox);

    const int chosen = juce::jlimit (0, instrumentCount - 1, instrument);
    instrumentBox.setSelectedId (chosen + 1, juce::dontSendNotification);
    // The items must exist before one can be selected, so the box is filled before the host's
    // current layer is chosen.
    FillLayerBox (chosen);
    layerBox.setSelectedId (juce::jlimit (0, layerCount - 1, (int) host.GetParameter (P::selectedLayer)) + 1,
                            juce::dontSendNotification);
}

AudioSamplePreviewComponent::~AudioSamplePreviewComponent()
{
    // The timers and the listener go first because their callbacks use the source, and that
    // pointer is empty once it has been moved into Dispose().
    stopTimer (openTimer);
    stopTimer (progressTimer);
    stopTimer (repaintTimer);
    source->removeChangeListener (this);
    // The engine may still read the source: it goes only once it has let go (bounded wait).
    VXDAudioSource::Dispose (std::move (source));
}

void AudioSamplePreviewComponent::SetFile (const juce::File& file, bool play)
{
    // The file already current is ignored, so it neither reopens nor restarts; StopPreview()
    // clears currentFile to let the same file be chosen again.
    JUCE_ASSERT_MESSAGE_THREAD
    if (file == currentFile)
        return;
    currentFile = file;
    autoPlay = play;
    // Starting a running timer restarts its wait, so when files are picked in quick succession
    // only the last one is opened.
    startTimer (openTimer, timerMs);
}

// Both boxes are set silently, so this writes neither the drum nor the layer parameter. The first
// layer is selected last because refilling the box drops its selection.
void AudioSamplePreviewComponent::SelectInstrument (int index)
{
    instrumentBox.setSelectedId (juce::jlimit (0, instrumentCount - 1, index) + 1, juce::dontSendNotification);
    host.ReloadPendingSamples();
    FillLayerBox (index);
    layerBox.setSelectedId (1, juce::dontSendNotification);
}

void AudioSamplePreviewComponent::FillLayerBox (int instrument)
{
    layerBox.clear (juce::dontSendNotification);
    for (int layer = 0; layer < layerCount; ++layer)
    {
        const juce::String path = host.GetLayerSamplePath (instrument, layer);
        // Shows only the file's name: "kits/snare.wav" in layer 1 is listed as "Layer 2:
        // snare.wav".
        const juce::String name = path.containsChar ('/') ? path.fromLastOccurrenceOf ("/", false, false) : path;
        layerBox.addItem ("Layer " + juce::String (layer + 1) + ": " + name, layer + 1);
    }
}

void AudioSamplePreviewComponent::StopPreview()
{
    if (source->isPlaying())
        source->stop();
    currentFile = juce::File();
    playButton.SetProgress (0.0f);
    playButton.repaint();
}

std::unique_ptr<juce::XmlElement> AudioSamplePreviewComponent::SaveState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    state->setAttribute ("auto_play_state", autoPreview.getToggleState() ? 1 : 0);
    state->setAttribute ("inPatch_state", inPatchPreview.getToggleState() ? 1 : 0);
    state->setAttribute ("volume", gainKnob.getValue());
    return state;
}

void AudioSamplePreviewComponent::RestoreState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag) || state->getNumAttributes() == 0)
        return;
    const bool autoOn = state->getBoolAttribute ("auto_play_state", false);
    autoPreview.setToggleState (autoOn, juce::dontSendNotification);
    // Written directly because the toggle was set silently. For the in-patch toggle below, a
    // notification would also have loaded the current file through buttonClicked().
    host.SetParameter (P::sampleAutoPreview, autoOn ? 1.0f : 0.0f);
    const bool inPatchOn = state->getBoolAttribute ("inPatch_state", false);
    inPatchPreview.setToggleState (inPatchOn, juce::dontSendNotification);
    host.SetParameter (P::inPatchPreview, inPatchOn ? 1.0f : 0.0f);
    // The asynchronous notification brings gain and velocity up to date later, from the message
    // loop, and only if the knob's value changes.
    gainKnob.setValue (juce::jlimit (0.0, 2.0, state->getDoubleAttribute ("volume", 1.0)), juce::sendNotificationAsync);
}

void AudioSamplePreviewComponent::buttonClicked (juce::Button* button)
{
    if (button == &playButton)
    {
        playButton.setToggleState (! playButton.getToggleState(), juce::dontSendNotification);
        // The host's parameter decides here, while TransportChanged() and OpenCurrentFile() ask
        // the toggle; buttonClicked() and RestoreState() therefore set the two together.
        if (host.GetParameter (P::inPatchPreview) == 0.0f)
        {
            // Played again from its start: the engine rewinds a source it takes.
            if (source->isPlaying())
                source->stop();
            source->StartPreview();
            source->HandOver();
        }
        else
        {
            host.PreviewInstrumentNote();
        }
    }
    else if (button == &inPatchPreview)
    {
        const bool on = inPatchPreview.getToggleState();
        host.SetParameter (P::inPatchPreview, on ? 1.0f : 0.0f);
        // Switching on loads the file already chosen, so the next note can play it; an empty File
        // means that none is chosen.
        if (on && currentFile != juce::File())
            host.LoadPreviewedSample (currentFile);
    }
    else if (button == &autoPreview)
    {
        host.SetParameter (P::sampleAutoPreview, autoPreview.getToggleState() ? 1.0f : 0.0f);
    }
}

void AudioSamplePreviewComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &instrumentBox)
        host.SetParameter (P::selectedDrum, (float) (instrumentBox.getSelectedId() - 1) / 15.0f);
    else if (box == &layerBox)
        host.SetParameter (P::selectedLayer, (float) (layerBox.getSelectedId() - 1));
}

void AudioSamplePreviewComponent::sliderValueChanged (juce::Slider*)
{
    // The source takes the knob's full range of 0 to 2 as gain, the host half of it as velocity:
    // 1.5 gives gain 1.5 and velocity 0.75.
    source->setGain ((float) gainKnob.getValue());
    host.SetParameter (P::secondPreviewVelocity, (float) gainKnob.getValue() / 2.0f);
}

void AudioSamplePreviewComponent::changeListenerCallback (juce::ChangeBroadcaster*) { TransportChanged(); }

void AudioSamplePreviewComponent::TransportChanged()
{
    const bool playingNow = source->isPlaying();
    // Remembers the state last shown, so the progress timer can tell that the source has since
    // stopped by itself.
    shownPlaying = playingNow;
    startTimer (playingNow ? progressTimer : repaintTimer, timerMs);
    playButton.setToggleState (playingNow, juce::dontSendNotification);
    // With in-patch preview on, the instrument's note makes the sound, so the source is not handed
    // over.
    if (! inPatchPreview.getToggleState())
        source->HandOver();
}

void AudioSamplePreviewComponent::OnTimer (int timerId)
{
    switch (timerId)
    {
        case openTimer: OpenCurrentFile(); break;
        case progressTimer:
        {
            const auto length = source->GetTotalLength();
            // The fraction played: position 22050 of 44100 gives 0.5. An empty source has length 0
            // and shows 0 instead of dividing by it.
            playButton.SetProgress (length > 0 ? (float) source->GetNextReadPosition() / (float) length : 0.0f);
            // The engine stops the source at its end on the audio thread, which posts nothing.
            if (shownPlaying && ! source->isPlaying())
                TransportChanged();
            break;
        }
        case repaintTimer: repaint(); break;
        default: break;
    }
}

void AudioSamplePreviewComponent::OpenCurrentFile()
{
    // Makes the timer fire once for each SetFile(); otherwise the file would be reopened at every
    // interval.
    stopTimer (openTimer);
    source->stop();
    // Drops the old reader before the new file is tried, and the labels are emptied too, so
    // nothing of the previous file remains if opening fails.
    source->SetReader (nullptr, 0.0);
    playButton.setToggleState (false, juce::dontSendNotification);
    playButton.SetProgress (0.0f);
    playButton.repaint();
    for (auto& label : valueLabels)
        label->setText ({}, juce::dontSendNotification);

    std::unique_ptr<juce::AudioFormatReader> reader = SoundFileReaders::Open (currentFile);
    if (reader == nullptr)
    {
        // A file that cannot be read hides the whole panel; the next readable one shows it again.
        setVisible (false);
        return;
    }
    setVisible (true);
    valueLabels[0]->setText (reader->getFormatName(), juce::dontSendNotification);
    valueLabels[1]->setText (SampleInfoText::Duration (reader->lengthInSamples, reader->sampleRate), juce::dontSendNotification);
    valueLabels[2]->setText (SampleInfoText::SampleRate (reader->sampleRate), juce::dontSendNotification);
    valueLabels[3]->setText (SampleInfoText::BitDepth ((int) reader->bitsPerSample), juce::dontSendNotification);
    // Must come after the labels are filled: the move leaves reader null.
    source->SetReader (std::move (reader), (double) host.GetParameter (P::sampleRate));

    // Both the caller's wish, kept from SetFile(), and the user's toggle are needed to play
    // without a press.
    if (autoPlay && autoPreview.getToggleState())
    {
        playButton.setToggleState (true, juce::dontSendNotification);
        if (inPatchPreview.getToggleState())
            host.PreviewInstrumentNote();
        else
            source->StartPreview();
    }
}

// The knob keeps its own size and is centred on the 80 pixel high button row: 60 high gives y =
// 10, and the label starts at 50, 10 below the knob's middle. The two boxes hang from the bottom
// edge, so a change of height moves only them.
void AudioSamplePreviewComponent::resized()
{
    const int w = getWidth(), h = getHeight(), half = w / 2;
    playButton.setBounds (0, 0, 90, 80);
    const int knobX = (int) (w * 0.75 - gainKnob.getWidth() / 2), knobY = (int) (80 / 2 - gainKnob.getHeight() / 2);
    gainKnob.setTopLeftPosition (knobX, knobY);
    volumeLabel.setBounds (half + 20, knobY + gainKnob.getHeight() / 2 + 10, half, 20);
    autoPreview.setBounds (5, 90, 80, 20);
    inPatchPreview.setBounds (5, 110, 100, 20);
    for (int i = 0; i < 4; ++i)
    {
        const int y = 145 + 20 * i;
        headingLabels[(size_t) i]->setBounds (0, y, half, 20);
        valueLabels[(size_t) i]->setBounds (half, y, half, 20);
    }
    instrumentBox.setBounds (0, h - 45, 180, 20);
    layerBox.setBounds (0, h - 20, 180, 20);
}

} // namespace NORVELL_VEXEL

/*
 * Turns the panel's controls into calls on two hosts: notes, preview settings and auditions go to
 * the preview host, the chosen slot to the page host. An audition borrows a slot, and
 * auditionedSlot remembers which one until GiveBackAudition() has it restored, so a move to
 * another slot gives the old one back first. Updates that come from outside set the slot box
 * silently, since a notification would send the slot back and start an audition.
 */
#include "AudioPreviewComponent.h"

#include "BrowserColours.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "InstrumentPreviewHost.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

namespace
{
// The order must match InfoRow and the values array in ShowInfo(), as captions and values are
// paired by index alone.
const char* const captions[] = { "Project:", "Genre:", "Bank:", "Type:", "Engine:" };

juce::Font LabelFont()
{
    juce::Font font = VXDDialogLookAndFeel::GetInstance() != nullptr ? VXDDialogLookAndFeel::GetInstance()->getAlertWindowMessageFont()
                                                                     : juce::Font();
    font.setHeight (15.0f);
    return font;
}
} // namespace

AudioPreviewComponent::AudioPreviewComponent (InstrumentPreviewHost& previewHost, BrowserPageHost& pageHost, int slot)
    : preview (previewHost),
      host (pageHost),
      volumeKnob (ImageRegistry::GetImage (ImageKey::Of ((int) RegistryImageId::encoderStrip, 0, 0)), vexel_resources::knobFrameCount)
{
    addAndMakeVisible (playButton);
    playButton.addListener (this);
    volumeLabel.setFont (LabelFont());
    volumeLabel.setColour (juce::Label::textColourId, BrowserColours::caption);
    addAndMakeVisible (volumeLabel);

    volumeKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    volumeKnob.setRange (0.0, 2.0, 0.0001);
    volumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    volumeKnob.addListener (this);
    addAndMakeVisible (volumeKnob);
    // Notified even at its default, so the note's velocity starts from the knob.
    volumeKnob.setValue (1.0, juce::dontSendNotification);
    sliderValueChanged (&volumeKnob);

    autoPreview.addListener (this);
    addAndMakeVisible (autoPreview);

    for (int i = 1; i <= slotCount; ++i)
        instrumentBox.addItem ("Instrument " + juce::String (i), i);
    // Item ids are the slot plus 1, because a combo box uses id 0 for no selection: slot 3 is id
    // 4, and slot 20 is limited to 15, id 16.
    instrumentBox.setSelectedId (juce::jlimit (0, slotCount - 1, slot) + 1, juce::dontSendNotification);
    instrumentBox.addListener (this);
    addAndMakeVisible (instrumentBox);

    for (size_t i = 0; i < captionLabels.size(); ++i)
    {
        captionLabels[i] = std::make_unique<juce::Label> (captions[i], captions[i]);
        // The value label is named after its caption without the colon: "Genre:" gives "Genre".
        valueLabels[i] = std::make_unique<juce::Label> (juce::String (captions[i]).dropLastCharacters (1), juce::String());
        for (auto* label : { captionLabels[i].get(), valueLabels[i].get() })
        {
            label->setFont (LabelFont());
            addAndMakeVisible (label);
        }
        captionLabels[i]->setColour (juce::Label::textColourId, BrowserColours::caption);
    }
}

AudioPreviewComponent::~AudioPreviewComponent()
{
    playButton.removeListener (this);
    autoPreview.removeListener (this);
    volumeKnob.removeListener (this);
    instrumentBox.removeListener (this);
}

void AudioPreviewComponent::SetCurrentSlot (int slot)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int n = juce::jlimit (0, slotCount - 1, slot);
    instrumentBox.setSelectedId (n + 1, juce::dontSendNotification);
    // The slot the box chose comes back from the engine: its audition stays.
    if (auditionedSlot != n)
        GiveBackAudition();
}

void AudioPreviewComponent::GiveBackAudition()
{
    if (auditionedSlot < 0)
        return;
    // Cleared before the host is called, so a call that comes back here during the restore finds
    // nothing left to give back.
    auditionedSlot = -1;
    preview.RestoreAuditionedInstrument();
}

// Only remembers the item; it is auditioned by AuditionItem(), which comboBoxChanged() calls with
// this index when the slot changes.
void AudioPreviewComponent::SetItem (int index, const juce::String& name)
{
    itemIndex = index;
    itemName = name;
}

void AudioPreviewComponent::AuditionItem (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (index < 0)
        return;
    // Recorded before the host is called, so that a SetCurrentSlot() for the same slot arriving
    // meanwhile leaves the audition alone. Further items in one slot replace each other without a
    // restore in between.
    auditionedSlot = GetSlot();
    preview.AuditionInstrument (index, auditionedSlot);
}

void AudioPreviewComponent::ShowInfo (const InstrumentInfoText& shown)
{
    info = shown;
    // Points into the member copy, in the order of the rows.
    const juce::String* values[] = { &info.project, &info.genre, &info.bank, &info.type, &info.engine };
    for (size_t i = 0; i < valueLabels.size(); ++i)
        valueLabels[i]->setText (*values[i], juce::dontSendNotification);
    resized();
}

std::unique_ptr<juce::XmlElement> AudioPreviewComponent::BuildState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    state->setAttribute ("auto_play_state", autoPreview.getToggleState() ? 1 : 0);
    state->setAttribute ("volume", volumeKnob.getValue());
    return state;
}

void AudioPreviewComponent::RestoreState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag) || state->getNumAttributes() < 1)
        return;
    // If this changes the toggle, buttonClicked() runs at once and passes the setting to the host.
    autoPreview.setToggleState (state->getBoolAttribute ("auto_play_state", false), juce::sendNotificationSync);
    const double volume = state->getDoubleAttribute ("volume", 1.0);
    // A NaN would slip through jlimit, as its comparisons all fail, so a value that is not finite
    // becomes 1.0. A stored 5.0 becomes 2.0.
    volumeKnob.setValue (std::isfinite (volume) ? juce::jlimit (0.0, 2.0, volume) : 1.0, juce::dontSendNotification);
    // Called directly so that the host gets the velocity even when the knob already stood at this
    // value.
    sliderValueChanged (&volumeKnob);
}

void AudioPreviewComponent::buttonClicked (juce::Button* button)
{
    if (button == &playButton)
        preview.PlayInstrumentPreviewNote();
    else if (button == &autoPreview)
        preview.SetPreviewSetting (P::instrumentAutoPreview, autoPreview.getToggleState() ? 1.0f : 0.0f);
}

void AudioPreviewComponent::sliderValueChanged (juce::Slider* slider)
{
    // Halves the knob's range of 0 to 2 into 0 to 1: the default 1.0 sends 0.5.
    if (slider == &volumeKnob)
        preview.SetPreviewSetting (P::previewVelocity, (float) (volumeKnob.getValue() * 0.5));
}

void AudioPreviewComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &instrumentBox)
        return;
    const int slot = GetSlot();
    // What the old slot auditioned goes back before the new slot takes the item.
    if (auditionedSlot != slot)
        GiveBackAudition();
    // Scales slots 0 to 15 to 0 to 1: slot 5 sends about 0.333.
    host.SetParameter (P::selectedDrum, (float) slot / 15.0f);
    // Does nothing while no item has been set, as the index is then -1.
    AuditionItem (itemIndex);
}

// The knob keeps its own size and is centred at three quarters of the width: x = 300 when w is
// 400. The info rows start at y = 125 and are 20 apart, so the fifth ends at 225; the slot box
// hangs from the bottom edge instead.
void AudioPreviewComponent::resized()
{
    const int w = getWidth(), h = getHeight(), a = (int) (w * 0.5);
    playButton.setBounds (0, 0, 90, 80);
    const int p = playButton.getHeight();
    const int b = (int) (p * 0.5 - volumeKnob.getHeight() * 0.5);
    volumeKnob.setTopLeftPosition ((int) (w * 0.75 - volumeKnob.getWidth() * 0.5), b);
    volumeLabel.setBounds (a + 20, (int) (volumeKnob.getHeight() * 0.5 + b + 10), a, 20);
    autoPreview.setBounds (5, p + 10, 80, 20);
    for (size_t i = 0; i < captionLabels.size(); ++i)
    {
        const int y = p + 45 + 20 * (int) i;
        captionLabels[i]->setBounds (0, y, a, 20);
        valueLabels[i]->setBounds (a, y, a, 20);
    }
    instrumentBox.setBounds (0, h - 20, 180, 20);
}

} // namespace NORVELL_VEXEL

/*
 * Drives the engine's play parameter from the play/pause and stop keys and lights the keys from
 * the engine's answers. A click writes the parameter and sets both lights at once, while later
 * changes arrive through parameterChanged and end in ShowTransportState. Kernel messages can set
 * the play key's light separately. The lights are set without notification, so they never come
 * back as clicks. The record key has no listener here, so buttonClicked deals only with the other
 * two.
 */
#include "VXDTransportSection.h"

#include "PanelLightTable.h"
#include "PanelPictures.h"
#include "TransportRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// Reorders the registry's run into the order the buttons take: from 230 it makes 233, 232, 231,
// 230, 234 for normal, over, down, on and on-down.
SwitchButtonPictures KeyPictures (NJGuiInterface* gui, int on)
{
    // The registry holds a key's states from "on": on, down, over, normal, on-down.
    return PanelPictures::Button (gui, { on + 3, on + 2, on + 1, on, on + 4 });
}
constexpr int playPausePictures = 230, stopPictures = 275, recordPictures = 235;
} // namespace

// The sync mode is read only here, so the space and backspace shortcuts are decided when the
// section is built, and only a value of exactly 1 adds them.
VXDTransportSection::VXDTransportSection (NJGuiInterface* gui, VXDTimer*, int, int panelModel)
    : UIEventSender (gui), VXDSection ("Transport"), model (panelModel)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const bool keyboardTransport = gui != nullptr && gui->GetParameter (P::syncMode) == 1.0f;
    playPause = std::make_unique<VXDPlayPauseButton> (gui, KeyPictures (gui, playPausePictures));
    playPause->addListener (this);
    if (keyboardTransport)
        playPause->addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
    addAndMakeVisible (*playPause);
    stop = std::make_unique<VXDStopButton> (gui, KeyPictures (gui, stopPictures));
    stop->addListener (this);
    if (keyboardTransport)
        stop->addShortcut (juce::KeyPress (juce::KeyPress::backspaceKey));
    addAndMakeVisible (*stop);
    record = std::make_unique<VXDRecordButton> (gui, KeyPictures (gui, recordPictures));
    addAndMakeVisible (*record);
    const juce::Point<int> captionAt = TransportRules::RecordCaptionAt (model);
    // The caption's place depends on the controller model, like the places of the keys.
    record->SetShortcutLabel (TransportRules::recordCaption, this, P::panelHelp, captionAt.x, captionAt.y);
    if (gui != nullptr)
    {
        record->SetShortcutLabelHighlighted (gui->GetParameter (P::quantiseRecord) == 1.0f);
        ShowTransportState ((int) gui->GetParameter (P::play));
    }
    // Registered after the keys exist, because the callbacks use them without a null check.
    for (const int id : { P::skin, P::play, P::quantiseRecord })
        registrations.Parameter (gui, id, this);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
}

VXDTransportSection::~VXDTransportSection()
{
    JUCE_ASSERT_MESSAGE_THREAD
    registrations.Clear();
    playPause->removeListener (this);
    stop->removeListener (this);
}

void VXDTransportSection::ShowTransportState (int state)
{
    const TransportRules::Keys keys = TransportRules::KeysFor (state);
    stop->setToggleState (keys.stopOn, juce::dontSendNotification);
    // For some states KeysFor gives no play light; the key then keeps the light it has, which a
    // kernel message may have set.
    if (keys.playOn)
        playPause->setToggleState (*keys.playOn, juce::dontSendNotification);
}

// Reads the engine's values afresh. Without a gui the keys stay as they are.
void VXDTransportSection::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    record->setToggleState (gui->GetParameter (P::record) != 0.0f, juce::dontSendNotification);
    ShowTransportState ((int) gui->GetParameter (P::play));
}

void VXDTransportSection::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    if (button == playPause.get())
    {
        // The value to write is worked out from the engine's present play state, not from the
        // key's light.
        const float write = TransportRules::PlayPauseWrite (gui->GetParameter (P::play));
        gui->SetParameter (NJGuiInterface::set, P::play, write, true, 0, 0);
        stop->setToggleState (false, juce::dontSendNotification);
        // Only a start lights the play key here; for another written value its light is left to
        // the engine's messages.
        if (write == (float) TransportRules::playing)
            playPause->setToggleState (true, juce::dontSendNotification);
    }
    else if (button == stop.get())
    {
        gui->SetParameter (NJGuiInterface::set, P::play, (float) TransportRules::stopped, true, 0, 0);
        // A click toggles the key, so pressing an already lit stop key would darken it without
        // this line.
        stop->setToggleState (true, juce::dontSendNotification);
        playPause->setToggleState (false, juce::dontSendNotification);
    }
}

// The ids stay the same when the skin changes; the pictures are fetched again through the gui.
void VXDTransportSection::ReloadImages()
{
    NJGuiInterface* gui = GetGuiInterface();
    record->SetPictures (KeyPictures (gui, recordPictures));
    stop->SetPictures (KeyPictures (gui, stopPictures));
    playPause->SetPictures (KeyPictures (gui, playPausePictures));
}

// The record caption is highlighted only at a quantise value of exactly 1, as in the constructor.
void VXDTransportSection::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::quantiseRecord)
        record->SetShortcutLabelHighlighted (value == 1.0f);
    else if (id == P::skin)
        ReloadImages();
    else if (id == P::play)
        ShowTransportState ((int) value);
}

// Of the panel's lights only the play key's matters here; messages that cannot be decoded are
// ignored.
void VXDTransportSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    if (const auto light = PanelLightTable::Decode (words, wordCount); light && light->id == PanelLightTable::playPause)
        playPause->setToggleState (light->on, juce::dontSendNotification);
}

// Sets positions only, taken from the model given at construction.
void VXDTransportSection::resized()
{
    record->setTopLeftPosition (TransportRules::RecordAt (model));
    stop->setTopLeftPosition (TransportRules::StopAt (model));
    playPause->setTopLeftPosition (TransportRules::PlayPauseAt (model));
}

// Without a gui the model counts as 0, which gives the full-size section rather than null.
std::unique_ptr<VXDTransportSection> CreateTransportSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance)
{
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelTransportSection> (gui, blinkTimer, instance);
    if (model == 1)
        return std::make_unique<VXDVexelMiniTransportSection> (gui, blinkTimer, instance);
    return nullptr;
}

} // namespace NORVELL_VEXEL

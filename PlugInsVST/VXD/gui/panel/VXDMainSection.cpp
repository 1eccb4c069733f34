/*
 * Connects the tempo knob and the TAP key to the engine's parameters and hosts the transport
 * section. Turning or clicking reads the shift state, lets MainSectionRules choose the parameter
 * and value, and writes them. In the other direction, parameterChanged moves or enables the knob,
 * and a kernel light message sets the TAP key's light. Only the layout and the captions depend on
 * the model.
 */
#include "VXDMainSection.h"

#include "MainSectionRules.h"
#include "PanelLightTable.h"
#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using Rules = MainSectionRules;

// Fetched on each call, so parameterChanged can use it again to give the key its pictures after a
// skin change.
SwitchButtonPictures TapPictures (NJGuiInterface* gui) { return PanelPictures::Button (gui, { 283, 282, 281, 280, 284 }); }
} // namespace

VXDMainSection::VXDMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, int panelModel)
    : UIEventSender (gui), VXDSection ("Main"), model (panelModel), tempoKnob (gui, NJKnob::noParameter, true, NJKnob::noParameter)
{
    JUCE_ASSERT_MESSAGE_THREAD
    transport = CreateTransportSection (gui, blinkTimer, instance);
    if (transport != nullptr)
        addAndMakeVisible (*transport);
    addAndMakeVisible (tempoKnob);
    tempoKnob.setRange (0.0, 1.0, Rules::knobStep);
    tempoKnob.setValue (0.5, juce::dontSendNotification);
    registrations.Parameter (gui, P::tempo, this);
    tempoKnob.addListener (this);
    if (gui != nullptr)
        tempoKnob.SetNormalisedValue (gui->GetParameter (P::tempo));
    tap = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, TapPictures (gui));
    // A click must not switch the light itself, because kernelMessageReceived sets it from the
    // engine's messages.
    tap->setClickingTogglesState (false);
    tap->setButtonText ("TAP");
    tap->addListener (this);
    addChildComponent (*tap);
    // Empty bounds mark a model without a visible TAP key. The key is still created, so the
    // destructor, the skin change and GetTapButton() can use it without a null check.
    tap->setVisible (! Rules::TapBounds (model).isEmpty());
    registrations.Parameter (gui, P::followHostTempo, this);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    // When the host's tempo is not followed, this also writes the current tempo to the engine, so
    // building the section can already cause a parameter write.
    EnableTempoKnob (gui == nullptr || gui->GetParameter (P::followHostTempo) == 0.0f);
    for (const int id : { P::shift, P::skin })
        registrations.Parameter (gui, id, this);

    const Rules::Caption knobCaption = Rules::TempoCaption (model);
    tempoKnob.SetShortcutLabel (knobCaption.text, this, P::panelHelp, knobCaption.x, knobCaption.y, knobCaption.colour);
    if (const auto tapCaption = Rules::TapCaption (model))
        tap->SetShortcutLabel (tapCaption->text, this, P::panelHelp, tapCaption->x, tapCaption->y, tapCaption->colour);
}

VXDMainSection::~VXDMainSection()
{
    // Registrations end before the listeners are removed, so no parameter or kernel callback
    // reaches a section that is half taken down.
    JUCE_ASSERT_MESSAGE_THREAD
    registrations.Clear();
    tempoKnob.removeListener (this);
    tap->removeListener (this);
}

void VXDMainSection::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (NJGuiInterface* gui = GetGuiInterface())
        tempoKnob.SetNormalisedValue (gui->GetParameter (P::tempo));
    if (transport != nullptr)
        transport->Refresh();
}

void VXDMainSection::EnableTempoKnob (bool on)
{
    NJGuiInterface* gui = GetGuiInterface();
    // In this sync mode the method leaves the knob's enabled state and the tempo untouched,
    // whatever is asked for.
    if (gui != nullptr && gui->GetParameter (P::syncMode) == 1.0f)
        return;
    tempoKnob.setEnabled (on);
    // The engine takes the panel's tempo back once it stops following the host.
    if (on && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::tempo, gui->GetParameter (P::tempo), false, 0, 0);
}

void VXDMainSection::sliderValueChanged (juce::Slider* slider)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (slider != &tempoKnob || gui == nullptr)
        return;
    const float value = (float) tempoKnob.getValue();
    // The rules get both the new and the previous knob position, since a nudge in shift mode
    // depends on the movement while a tempo write depends on the position.
    const Rules::Write write = Rules::KnobTurned (value, lastKnobValue, gui->GetParameter (P::shift), gui->GetParameter (P::tempoNudge));
    gui->SetParameter (NJGuiInterface::set, write.id, write.value, write.notify, 0, 0);
    lastKnobValue = value;
}

void VXDMainSection::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (button != tap.get() || gui == nullptr)
        return;
    const Rules::Write write = Rules::TapClicked (gui->GetParameter (P::shift), gui->GetParameter (P::metronome));
    gui->SetParameter (NJGuiInterface::set, write.id, write.value, write.notify, 0, 0);
}

// While shift is held the knob may have been turned to nudge, so its position no longer stands for
// the tempo. When shift returns to 0 the knob is put back to the tempo parameter.
void VXDMainSection::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (id == P::followHostTempo)
        EnableTempoKnob (value == 0.0f);
    else if (id == P::tempo)
        tempoKnob.SetNormalisedValue (value);
    else if (id == P::shift && value == 0.0f && gui != nullptr)
        tempoKnob.SetNormalisedValue (gui->GetParameter (P::tempo));
    else if (id == P::skin)
        tap->SetPictures (TapPictures (gui));
}

void VXDMainSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    // Messages that do not decode, and lights of other keys, are ignored. The state is set without
    // notification, so a light never counts as a tap.
    if (const auto light = PanelLightTable::Decode (words, wordCount); light && light->id == PanelLightTable::tapButton)
        tap->setToggleState (light->on, juce::dontSendNotification);
}

void VXDMainSection::resized()
{
    if (transport != nullptr)
        transport->setBounds (Rules::TransportBounds (model));
    if (! Rules::TapBounds (model).isEmpty())
        tap->setBounds (Rules::TapBounds (model));
    // Only the position is set; the knob keeps its own size.
    tempoKnob.setTopLeftPosition (Rules::TempoKnobAt (model));
}

std::unique_ptr<VXDMainSection> CreateMainSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance)
{
    // Without an interface the full-size section is built, unlike CreateControllerMainPanel, which
    // returns null in that case.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelMainSection> (gui, blinkTimer, instance);
    if (model == 1)
        return std::make_unique<VXDVexelMiniMainSection> (gui, blinkTimer, instance);
    return nullptr;
}

} // namespace NORVELL_VEXEL

/*
 * Builds a row of knobs with a caption and an assign button each, and keeps them on one
 * instrument's parameters and preset texts. SetInstrument moves the motion listeners and knobs,
 * then rereads the captions; SetKitPreset rereads the captions alone. Incoming motion values go to
 * the knobs, while caption edits go to the preset and assign clicks leave as GUI messages. All of
 * these use the instrument field, so it has to change before anything is refreshed from it.
 */
#include "VXDAnalogPart.h"

#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"
#include "VXDLabel.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "InstrumentLook.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;
using Rules = SynthesisPartRules;

VXDAnalogPart::VXDAnalogPart (NJGuiInterface* gui, VXDPreset* preset) : gui (gui), kitPreset (preset)
{
    // Read once here: the mode at construction fixes the caption class and whether the assign
    // buttons show, whereas the knobs read it again at each press.
    const bool designer = gui->GetParameter (Ids::soundDesignerMode) != 0.0f;
    for (int k = 0; k < knobCount; ++k)
    {
        knobs[(size_t) k] = std::make_unique<VXDAssignedParameterKnob> (gui, 0, k);
        addAndMakeVisible (*knobs[(size_t) k]);

        const juce::String name = Rules::DefaultKnobCaption (k);
        if (designer)
            captions[(size_t) k] = std::make_unique<VXDLabel> (name, name);
        else
            captions[(size_t) k] = std::make_unique<juce::Label> (name, name);
        auto& caption = *captions[(size_t) k];
        caption.setFont (InstrumentLook::MainFont (12.0f));
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, juce::Colours::black);
        caption.addListener (this);
        addAndMakeVisible (caption);

        assignButtons[(size_t) k] = std::make_unique<VXDLcdTextButton> ("Assign " + juce::String (k + 1), 1);
        assignButtons[(size_t) k]->addListener (this);
        addChildComponent (*assignButtons[(size_t) k]);
        assignButtons[(size_t) k]->setVisible (designer);

        // Listens for instrument 0, the field's initial value, until SetInstrument is called. The
        // stored captions are not read here either, so the default names stand until then.
        motionRegistrations[(size_t) k] = NJListenerRegistration::Parameter (gui, Ids::KnobMotion (k, 0), this);
    }
}

VXDAnalogPart::~VXDAnalogPart()
{
    for (auto& button : assignButtons)
        button->removeListener (this);
    for (auto& caption : captions)
        caption->removeListener (this);
}

void VXDAnalogPart::SetSwapHandler (VXDAssignedParameterKnob::SwapHandler handler)
{
    for (auto& knob : knobs)
        knob->SetSwapHandler (handler);
}

void VXDAnalogPart::SetInstrument (int n)
{
    JUCE_ASSERT_MESSAGE_THREAD
    instrument = n;
    for (int k = 0; k < knobCount; ++k)
    {
        // Replaces the registration held for the previous instrument, so that the array keeps one
        // motion listener per knob.
        motionRegistrations[(size_t) k] = NJListenerRegistration::Parameter (gui, Ids::KnobMotion (k, n), this);
        knobs[(size_t) k]->SetInstrument (n);
    }
    ShowCaptions();
}

void VXDAnalogPart::SetKitPreset (VXDPreset* preset)
{
    kitPreset = preset;
    ShowCaptions();
}

void VXDAnalogPart::ShowCaptions()
{
    for (int k = 0; k < knobCount; ++k)
    {
        juce::String text = kitPreset != nullptr ? kitPreset->GetTrackAttribute (instrument, Rules::AssignParameterKey (k)) : juce::String();
        // Without a preset or a stored name the caption falls back to its number, so knob 0 shows
        // "Parameter 1".
        if (text.isEmpty())
            text = Rules::DefaultKnobCaption (k);
        // Setting the text silently keeps labelTextChanged from writing a merely displayed
        // caption, defaults included, back into the preset.
        captions[(size_t) k]->setText (VXDPresetAttributes::FormatDisplayName (text), juce::dontSendNotification);
    }
}

void VXDAnalogPart::parameterChanged (int id, float value)
{
    // The noAutomation value marks the absence of a motion value and must not move the knob.
    for (int k = 0; k < knobCount; ++k)
        if (id == Ids::KnobMotion (k, instrument) && value != Ids::noAutomation)
            knobs[(size_t) k]->SetNormalisedValue (value);
}

void VXDAnalogPart::buttonClicked (juce::Button* button)
{
    // Finds the knob by the button's address; the message carries the instrument first and the
    // knob index second.
    for (int k = 0; k < knobCount; ++k)
        if (button == assignButtons[(size_t) k].get())
        {
            auto message = std::make_unique<NJGuiMessage> (2, 0);
            message->SetInt (0, instrument);
            message->SetInt (1, k);
            gui->SendGuiMessage (NJGuiMessageType::openParameterAssign, std::move (message), false);
        }
}

void VXDAnalogPart::labelTextChanged (juce::Label* label)
{
    for (int k = 0; k < knobCount; ++k)
    {
        if (label != captions[(size_t) k].get())
            continue;
        // The edited text is formatted before the emptiness test, so text that formats to nothing
        // is not stored; ShowCaptions then brings back the stored or default name.
        const juce::String text = VXDPresetAttributes::FormatDisplayName (label->getText());
        if (text.isNotEmpty() && kitPreset != nullptr)
        {
            kitPreset->SetTrackAttribute (instrument, Rules::AssignParameterKey (k), text, true);
            // Shows the formatted text that was stored, without a second notification that would
            // enter this method again.
            label->setText (text, juce::dontSendNotification);
        }
        else
            ShowCaptions();
    }
}

void VXDAnalogPart::resized()
{
    for (int k = 0; k < knobCount; ++k)
    {
        // Knobs stand 59 pixels apart: the last one, k = 5, has x = 298, which puts its button at
        // 298, its knob at 313 and its caption at 307.
        const int x = 3 + 59 * k;
        knobs[(size_t) k]->setTopLeftPosition (x + 15, 17);
        captions[(size_t) k]->setBounds (x + 9, 44, 49, 15);
        assignButtons[(size_t) k]->setBounds (x, 17, 13, 12);
    }
}

} // namespace NORVELL_VEXEL

/*
 * Lets the user see and change which MIDI controller or note drives one parameter. SetParameter
 * binds an id and looks up its number; the learn button then starts or cancels a learn in the MIDI
 * manager. The answer comes back through the two learned handlers, which pass it to ShowLearned.
 * The learn button's toggle state is the sole record here of a learn still waiting, so
 * SetLearnButton changes it together with the text. The mode is fixed at construction and picks
 * the controller or the note call of each pair.
 */
#include "NJMidiSettingsContent.h"

#include "WidgetColours.h"
#include "WidgetFonts.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "controller/NorvellMidiManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int closeRightInset = 10;
constexpr int closeTop = 5;
} // namespace

NJMidiSettingsContent::NJMidiSettingsContent (NJGuiInterface* guiInterface, int learnMode)
    : gui (guiInterface), midiManager (guiInterface != nullptr ? guiInterface->GetMidiManager() : nullptr), mode (learnMode),
      closeButton (WidgetColours::ForSkin (0, WidgetColours::learnBubbleCloseColourId)),
      parameterCaption ("parameter", "Parameter : "),
      numberCaption ("number", mode == controllerMode ? "Midi CC : " : "Midi Note : "), nameField ("name", "name"),
      valueField (guiInterface, learnMode), learnButton (learnText)
{
    const juce::Font font = WidgetFonts::Plain (fontHeight);
    // The value field is a class derived from juce::Label, so it is cast to give the list one
    // element type.
    for (juce::Label* label : { &parameterCaption, &numberCaption, &nameField, static_cast<juce::Label*> (&valueField) })
    {
        label->setFont (font);
        addAndMakeVisible (label);
    }
    parameterCaption.setJustificationType (juce::Justification::centredRight);
    numberCaption.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (learnButton);
    closeButton.addListener (this);
    learnButton.addListener (this);
    // The manager keeps a pointer to this object until the destructor takes it back, and has to
    // outlive it because the destructor calls it.
    if (midiManager != nullptr)
    {
        midiManager->AddLearnedControllerListener (this);
        midiManager->AddLearnedNoteListener (this);
    }
    // Comes last because it runs resized(), which places the children added above.
    setSize (width, height);
}

NJMidiSettingsContent::~NJMidiSettingsContent()
{
    if (midiManager != nullptr)
    {
        midiManager->RemoveLearnedControllerListener (this);
        midiManager->RemoveLearnedNoteListener (this);
    }
}

void NJMidiSettingsContent::SetParameter (int id)
{
    // Comes before the id changes: a learn left waiting for the old id would be turned down by the
    // handlers, and the button would go on showing it.
    CancelLearn();
    parameterId = id;
    // Stays -1 without a manager, which the value field shows as "none".
    int number = -1;
    if (midiManager != nullptr)
        number = mode == controllerMode ? midiManager->FindController (id) : midiManager->FindNote (id);
    nameField.setText (gui != nullptr ? gui->GetParameterName (id) : juce::String(), juce::dontSendNotification);
    valueField.ShowNumber (number);
    valueField.Bind (id);
}

void NJMidiSettingsContent::resized()
{
    const int w = getWidth();
    // At the width of 180 the button's right edge is at 170 and the two fields run from 60 to 175.
    closeButton.setTopRightPosition (w - closeRightInset, closeTop);
    parameterCaption.setBounds (8, 25, 50, 15);
    nameField.setBounds (60, 25, w - 65, 15);
    numberCaption.setBounds (8, 45, 50, 15);
    valueField.setBounds (60, 45, w - 65, 15);
    learnButton.setBounds (15, 67, w - 30, 18);
}

void NJMidiSettingsContent::SetLearnButton (bool learning)
{
    // Sent without a notification so that a change made in code does not come back as a click.
    learnButton.setToggleState (learning, juce::dontSendNotification);
    learnButton.setButtonText (learning ? learningText : learnText);
}

void NJMidiSettingsContent::CancelLearn()
{
    if (! IsLearning())
        return;
    // The button is reset before the manager is checked, so it recovers without one too.
    SetLearnButton (false);
    if (midiManager == nullptr)
        return;
    if (mode == controllerMode)
        midiManager->CancelControllerLearn();
    else
        midiManager->CancelNoteLearn();
}

void NJMidiSettingsContent::buttonClicked (juce::Button* button)
{
    if (button == &learnButton)
    {
        if (IsLearning())
        {
            CancelLearn();
            return;
        }
        // Set before the manager is called, so that a notice arriving during the call still has
        // the last word on the button.
        SetLearnButton (true);
        if (midiManager != nullptr)
        {
            if (mode == controllerMode)
                midiManager->StartControllerLearn (parameterId);
            else
                midiManager->StartNoteLearn (parameterId);
        }
        return;
    }
    if (button == &closeButton)
    {
        // The learn ends before the bubble is hidden, so the manager does not go on waiting for
        // it.
        CancelLearn();
        if (gui == nullptr)
            return;
        if (mode == controllerMode)
            gui->HideMidiCcLearnBubble();
        else
            gui->HideMidiNoteLearnBubble();
    }
}

void NJMidiSettingsContent::ShowLearned (int number)
{
    valueField.ShowNumber (number);
    SetLearnButton (false);
    repaint();
}

// The id test matters before the first SetParameter: parameterId is then -1, and a notice carrying
// -1 would otherwise match.
void NJMidiSettingsContent::HandleControllerLearned (int learnedParameter, int controller)
{
    // Another bubble's learn, or a choice made elsewhere, is not this one's.
    if (mode == controllerMode && learnedParameter == parameterId && parameterId >= 0)
        ShowLearned (controller);
}

void NJMidiSettingsContent::HandleNoteLearned (int targetId, int note)
{
    if (mode == noteMode && targetId == parameterId && parameterId >= 0)
        ShowLearned (note);
}

} // namespace NORVELL_VEXEL

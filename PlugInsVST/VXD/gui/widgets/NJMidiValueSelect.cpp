/*
 * Shows a MIDI number as text and turns a mouse press into a request for the manager's chooser.
 * The press leaves the text alone; the owner calls ShowNumber when the choice is reported.
 */
#include "NJMidiValueSelect.h"

#include "NJMidiSettingsContent.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "controller/NorvellMidiManager.h"

namespace NORVELL_VEXEL
{
NJMidiValueSelect::NJMidiValueSelect (NJGuiInterface* guiInterface, int learnMode)
    : juce::Label ("value", noneText), gui (guiInterface), mode (learnMode)
{
}

void NJMidiValueSelect::ShowNumber (int number)
{
    // Zero is a real number here: 0 shows "0" and -1 shows "none".
    setText (number < 0 ? juce::String (noneText) : juce::String (number), juce::dontSendNotification);
}

void NJMidiValueSelect::mouseDown (const juce::MouseEvent&)
{
    NorvellMidiManager* manager = gui != nullptr ? gui->GetMidiManager() : nullptr;
    if (manager == nullptr || boundParameterId < 0)
        return;
    if (mode == NJMidiSettingsContent::controllerMode)
        manager->ChooseController (boundParameterId, &juce::LookAndFeel::getDefaultLookAndFeel());
    else
        manager->ChooseNote (boundParameterId, &juce::LookAndFeel::getDefaultLookAndFeel());
}

} // namespace NORVELL_VEXEL

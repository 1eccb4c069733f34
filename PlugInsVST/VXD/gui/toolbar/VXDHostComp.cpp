/*
 * Two toggle switches mirror two parameters in both directions. A click goes through buttonClicked
 * to SetParameter, and a change from elsewhere arrives in parameterChanged, which only updates the
 * switch.
 */
#include "VXDHostComp.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDHostComp::VXDHostComp (NJGuiInterface* editor)
    : gui (editor), host (editor, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (vexel_resources::ToolbarButton::host)),
      tempo (editor, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (vexel_resources::ToolbarButton::tempo))
{
    namespace P = ParameterIds;
    for (VXDSwitchButton* button : { &host, &tempo })
    {
        button->setClickingTogglesState (true);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    host.setTopLeftPosition (0, -2);
    tempo.setTopLeftPosition (47, -2);
    if (gui != nullptr)
    {
        // The button listeners are already attached, so a notifying call would send the stored
        // value straight back through buttonClicked.
        host.setToggleState (gui->GetParameter (P::followHostTransport) != 0.0f, juce::dontSendNotification);
        tempo.setToggleState (gui->GetParameter (P::followHostTempo) != 0.0f, juce::dontSendNotification);
    }
    // The switches follow changes made elsewhere (the preferences, another instance).
    hostRegistration = NJListenerRegistration::Parameter (gui, P::followHostTransport, this);
    tempoRegistration = NJListenerRegistration::Parameter (gui, P::followHostTempo, this);
}

VXDHostComp::~VXDHostComp()
{
    host.removeListener (this);
    tempo.removeListener (this);
}

void VXDHostComp::enablementChanged()
{
    // Passed on in both directions: a switch disabled here keeps its own flag until this runs
    // again with the component enabled.
    host.setEnabled (isEnabled());
    tempo.setEnabled (isEnabled());
}

void VXDHostComp::buttonClicked (juce::Button* button)
{
    if (gui == nullptr)
        return;
    namespace P = ParameterIds;
    // JUCE flips the toggle before it calls the listeners, so this reads the new state: clicking a
    // switch that was on writes 0.
    if (button == &host)
        gui->SetParameter (NJGuiInterface::set, P::followHostTransport, host.getToggleState() ? 1.0f : 0.0f, false, 0, 0);
    else if (button == &tempo)
        gui->SetParameter (NJGuiInterface::set, P::followHostTempo, tempo.getToggleState() ? 1.0f : 0.0f, true, 0, 0);
}

void VXDHostComp::parameterChanged (int id, float value)
{
    // Set without notification, or the incoming change would be written out again as if clicked.
    if (id == ParameterIds::followHostTransport)
        host.setToggleState (value != 0.0f, juce::dontSendNotification);
    else if (id == ParameterIds::followHostTempo)
        tempo.setToggleState (value != 0.0f, juce::dontSendNotification);
}

} // namespace NORVELL_VEXEL

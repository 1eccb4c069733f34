/*
 * A key that writes the erase parameter on a click and takes its light from the value reported
 * back. A press starts a timer, and the release is passed on as a click only while that timer
 * still runs.
 */
#include "VXDCopyButton.h"

#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDCopyButton::VXDCopyButton (NJGuiInterface* gui) : NJSwitchButton (gui, P::erase, PanelPictures::Button (gui, { 318, 317, 316, 315, 319 }))
{
    // Lit by the mode's echo, never by its own click.
    setClickingTogglesState (false);
    // A virtual call made during base construction can't reach this class's override, so the
    // copy-mode light is set here.
    if (gui != nullptr)
        parameterChanged (P::erase, gui->GetParameter (P::erase));
}

VXDCopyButton::~VXDCopyButton() { stopTimer(); }

void VXDCopyButton::mouseDown (const juce::MouseEvent& event)
{
    NJSwitchButton::mouseDown (event);
    startTimer (holdMs);
}

void VXDCopyButton::mouseUp (const juce::MouseEvent& event)
{
    if (isTimerRunning())
    {
        stopTimer();
        NJSwitchButton::mouseUp (event);
        return;
    }
    // A held press is let go without a click.
    setState (juce::Button::buttonNormal);
}

void VXDCopyButton::buttonClicked (juce::Button*)
{
    // Anything but 2 goes to copy mode, so a click in erase mode (1) switches straight to 2.
    if (NJGuiInterface* gui = GetGui())
        gui->SetParameter (NJGuiInterface::set, P::erase, gui->GetParameter (P::erase) == copyMode ? 0.0f : copyMode, true, 0, 0);
}

void VXDCopyButton::parameterChanged (int id, float value)
{
    if (id == P::erase)
    {
        setToggleState (value == copyMode, juce::dontSendNotification);
        return;
    }
    NJSwitchButton::parameterChanged (id, value);
}

} // namespace NORVELL_VEXEL

/*
 * Provides the erase key for each of the two controller models, with CreateEraseButton choosing
 * between them. Both share the press timing: mouseDown starts the hold timer, and mouseUp hands
 * the release to the base only while it still runs. A click only writes the erase parameter, and
 * the light follows when the value arrives in parameterChanged.
 */
#include "VXDEraseButton.h"

#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
constexpr int selectMode = 1;

SwitchButtonPictures ErasePictures (NJGuiInterface* gui)
{
    return PanelPictures::Button (gui, { 198, 197, 196, 195, 199 });
}

void Write (NJGuiInterface* gui, int id, float value)
{
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, id, value, true, 0, 0);
}
} // namespace

VXDEraseButton::VXDEraseButton (NJGuiInterface* gui, int parameterId) : NJSwitchButton (gui, parameterId, ErasePictures (gui))
{
    // The key's state is the parameter's echo, never its own toggle.
    setClickingTogglesState (false);
}

VXDEraseButton::~VXDEraseButton() { stopTimer(); }

void VXDEraseButton::mouseDown (const juce::MouseEvent& event)
{
    NJSwitchButton::mouseDown (event);
    startTimer (holdMs);
}

void VXDEraseButton::mouseUp (const juce::MouseEvent& event)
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

void VXDEraseButton::buttonClicked (juce::Button*)
{
    NJGuiInterface* gui = GetGui();
    if (gui == nullptr)
        return;
    // The shift value matters only on the way in: from 0, shift 1 leads to 2 and any other shift
    // to 1. Both active modes go back to 0.
    if ((int) gui->GetParameter (P::erase) == 0)
        Write (gui, P::erase, (int) gui->GetParameter (P::shift) == selectMode ? 2.0f : 1.0f);
    else
        Write (gui, P::erase, 0.0f);
}

void VXDEraseButton::parameterChanged (int id, float value) { NJSwitchButton::parameterChanged (id, value); }

// During base construction virtual calls stop at the base's version, so the override has to be run
// once more here. A negative id is not looked up.
VXDVexelMiniEraseButton::VXDVexelMiniEraseButton (NJGuiInterface* gui, int parameterId) : VXDEraseButton (gui, parameterId)
{
    // The base showed the value by its own rule while it was being made.
    if (gui != nullptr && parameterId >= 0)
        parameterChanged (parameterId, gui->GetParameter (parameterId));
}

void VXDVexelMiniEraseButton::buttonClicked (juce::Button*)
{
    NJGuiInterface* gui = GetGui();
    // Copy mode (2) is not 1, so a click there moves to erase mode rather than off.
    if (gui != nullptr)
        Write (gui, P::erase, gui->GetParameter (P::erase) == 1.0f ? 0.0f : 1.0f);
}

void VXDVexelMiniEraseButton::parameterChanged (int id, float value)
{
    if (id == GetParameterId())
    {
        setToggleState (value == 1.0f, juce::dontSendNotification);
        return;
    }
    NJSwitchButton::parameterChanged (id, value);
}

// Without an interface the model counts as 0. Callers must be ready for null when the model is
// neither 0 nor 1.
std::unique_ptr<VXDEraseButton> CreateEraseButton (NJGuiInterface* gui, int parameterId)
{
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDEraseButton> (gui, parameterId);
    if (model == 1)
        return std::make_unique<VXDVexelMiniEraseButton> (gui, parameterId);
    return nullptr;
}

} // namespace NORVELL_VEXEL

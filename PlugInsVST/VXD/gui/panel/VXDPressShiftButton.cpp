/*
 * Makes a momentary key of a switch button: a press writes 1 to the key's parameter and the
 * release writes 0. The right button writes nothing on the way down and opens a menu on the way
 * up, whose choice goes through FollowChosen.
 */
#include "VXDPressShiftButton.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDPressShiftButton::VXDPressShiftButton (NJGuiInterface* gui, int keyId, const SwitchButtonPictures& pictures)
    : NJSwitchButton (gui, noParameter, pictures), keyParameterId (keyId)
{
    // A click must not flip the toggle state, since the key reports being held and has no on or
    // off of its own.
    setClickingTogglesState (false);
}

void VXDPressShiftButton::Write (float value)
{
    if (NJGuiInterface* gui = GetGui())
        gui->SetParameter (NJGuiInterface::set, keyParameterId, value, true, 0, 0);
}

void VXDPressShiftButton::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (event.mods.isRightButtonDown())
        return;
    NJSwitchButton::mouseDown (event);
    Write (1.0f);
}

void VXDPressShiftButton::mouseUp (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGui();
    // In JUCE the modifiers of a mouseUp still include the button being released, so this tells a
    // right release from a left one.
    if (! event.mods.isRightButtonDown())
    {
        NJSwitchButton::mouseUp (event);
        Write (0.0f);
        return;
    }
    if (gui == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem (followItem, "Follow current step", true, gui->GetParameter (P::followMode) != 0.0f);
    // The key may be gone when the menu returns (a model change rebuilds the panel).
    juce::Component::SafePointer<VXDPressShiftButton> safe (this);
    const int item = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
    if (safe != nullptr)
        FollowChosen (item);
}

void VXDPressShiftButton::FollowChosen (int item)
{
    NJGuiInterface* gui = GetGui();
    if (item != followItem || gui == nullptr)
        return;
    // Flips the value as it is now, read after the menu has closed, not as it was when the tick
    // was drawn.
    gui->SetParameter (NJGuiInterface::set, P::followMode, gui->GetParameter (P::followMode) == 0.0f ? 1.0f : 0.0f, true, 0, 0);
}

} // namespace NORVELL_VEXEL

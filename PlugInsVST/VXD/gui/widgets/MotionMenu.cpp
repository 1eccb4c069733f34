/*
 * Shows a knob's motion menu and sends the choice to the editor as a message. Run reads the lane's
 * state, builds the menu from it, waits for the choice and packs both into three integers.
 */
#include "MotionMenu.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
juce::PopupMenu MotionMenu::Build (bool laneEnabled)
{
    juce::PopupMenu menu;
    menu.addItem (switchMotion, laneEnabled ? "Disable motion" : "Enable motion");
    menu.addItem (editMotion, "Edit motion");
    return menu;
}

std::optional<std::array<int, 3>> MotionMenu::MessageArguments (int chosenItem, int parameterId, bool laneEnabled) noexcept
{
    if (chosenItem != editMotion && chosenItem != switchMotion)
        return std::nullopt;
    // Item ids start at 1 but the message's choices at 0, so switching an enabled lane of
    // parameter 7 gives { 1, 7, 1 }.
    return std::array<int, 3> { chosenItem - 1, parameterId, laneEnabled ? 1 : 0 };
}

bool MotionMenu::IsLaneEnabled (NJGuiInterface& gui, int parameterId)
{
    // Read at each call, since the lane behind a selected-drum id depends on the drum selected
    // now.
    const int selected = VXDAutomationLanes::SelectedDrumFromValue (gui.GetParameter (ParameterIds::selectedDrum));
    AutomationLane lane;
    if (! VXDAutomationLanes::GetAutomationLane (parameterId, selected, lane))
        return false;
    return gui.GetParameter (lane.enableId) != 0.0f;
}

void MotionMenu::Run (NJGuiInterface& gui, int parameterId, juce::Component& target)
{
    // Read once, so the menu's label and the message's third integer agree even if the lane
    // changes while the menu is open.
    const bool enabled = IsLaneEnabled (gui, parameterId);
    juce::PopupMenu menu = Build (enabled);
    const int chosen = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&target));
    const auto arguments = MessageArguments (chosen, parameterId, enabled);
    if (! arguments)
        return;
    auto message = std::make_unique<NJGuiMessage> ((uint32_t) arguments->size(), 0u);
    for (uint32_t i = 0; i < arguments->size(); ++i)
        message->SetInt (i, (*arguments)[i]);
    gui.SendGuiMessage (NJGuiMessageType::motionParameter, std::move (message), true);
}

} // namespace NORVELL_VEXEL

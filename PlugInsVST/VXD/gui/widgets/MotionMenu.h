#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The right-click menu of a knob whose parameter has an automation lane
    ("motion"): item 2 switches the lane on or off, item 1 opens the
    sequencer on it. A choice becomes the motion message (choice, parameter,
    whether the lane was on), sent synchronously; a dismissed menu sends
    nothing. */
class MotionMenu
{
public:
    enum Item
    {
        editMotion = 1,
        switchMotion = 2
    };

    /** "Disable motion" (lane on) or "Enable motion" (off) first, then "Edit motion". */
    static juce::PopupMenu Build (bool laneEnabled);
    /** The message's three integers for the chosen item; nothing for a dismissed menu or another id. */
    static std::optional<std::array<int, 3>> MessageArguments (int chosenItem, int parameterId, bool laneEnabled) noexcept;

    /** Whether the automation lane of the parameter is on: the lane-enable
        parameter of its lane (the selected drum's for the selected-drum ids);
        false for a parameter without a lane. */
    static bool IsLaneEnabled (NJGuiInterface& gui, int parameterId);

    /** Asks the lane's state, shows the menu through the dialog service at
        `target` and sends the message of the choice. */
    static void Run (NJGuiInterface& gui, int parameterId, juce::Component& target);
};

} // namespace NORVELL_VEXEL

#pragma once

#include "VXD/gui/views/common/MenuItems.h"

#include <functional>

namespace NORVELL_VEXEL
{
/** The lane menu of a track row: velocity, repeat and step position first,
    then the twelve sound lanes, then the knobs of each insert effect that
    has any (the slot's mix first) in the submenus "FX1" and "FX2". Each item
    is the lane's name, " (Disabled)" after it while its lane is off, ticked
    when the lane holds data in the current pattern; its id is the lane
    code + 1. */
class LaneMenu
{
public:
    static constexpr const char* disabledSuffix = " (Disabled)";

    struct Source
    {
        std::function<juce::String (int lane)> name;
        std::function<bool (int lane)> enabled;
        std::function<bool (int lane)> hasData;
        /** The effect kinds of the track's two inserts. */
        int insert1Kind = 22;
        int insert2Kind = 22;
    };

    static MenuItems Build (const Source& source);
    /** The lane a chosen id names, -1 for a dismissed menu. */
    static int LaneOf (int chosenId) noexcept { return chosenId > 0 ? chosenId - 1 : -1; }
    /** The lanes an insert's submenu lists: its mix lane, then every automatable knob's. */
    static std::vector<int> EffectLanes (int kind, int firstLane);

    LaneMenu() = delete;
};

} // namespace NORVELL_VEXEL

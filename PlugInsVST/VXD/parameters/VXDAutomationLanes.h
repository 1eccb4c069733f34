#pragma once

#include "ParameterId.h"

namespace NORVELL_VEXEL
{
/** Where a per-track parameter is automated: its track, its lane (0..35) in a
    pattern step, the parameter that enables the lane and the parameter that
    carries the lane's value. */
struct AutomationLane
{
    ParameterId enableId = ParameterIds::invalid;
    ParameterId valueId = ParameterIds::invalid;
    int track = -1;
    int lane = -1;
};

/** The map between the per-track parameters and the 36 automation lanes of a
    pattern step: lanes 0 to 11 are cutoff, resonance, volume, pan, send 1,
    send 2 and assignable knobs 1 to 6; lanes 12 to 23 the knobs of insert
    effect 1, lanes 24 to 35 those of insert effect 2. Pure functions: nothing
    here allocates or reads state. */
class VXDAutomationLanes
{
public:
    static constexpr int laneCount = 36;        // value lanes of a step
    static constexpr int basicLaneCount = 12;   // lanes with a value parameter of their own
    static constexpr int firstEffect1Lane = 12;
    static constexpr int firstEffect2Lane = 24;
    static constexpr int valueStride = 16;      // value ids of lanes 0..11: 3187 + 16 lane + track

    /** True for 39-54, 57-104, 143-222, 287-718 and 3117-3122: the ids that
        GetAutomationLane maps. */
    static bool IsLaneParameterId (ParameterId id) noexcept;

    /** The lane of `id`; the selected-drum ids (3117-3122) act on
        `selectedDrum`. False, with `lane` untouched, for ids that are not lane
        parameters and for a selected drum outside 0..15. */
    static bool GetAutomationLane (ParameterId id, int selectedDrum, AutomationLane& lane) noexcept;

    /** The id automated by `lane` of `track`; invalid for lanes outside 0..35
        or tracks outside 0..15. */
    static ParameterId GetLaneParameterId (int lane, int track) noexcept;

    /** 1751 + 39 track + lane; invalid outside the 16 tracks and 39 lane codes. */
    static ParameterId GetLaneEnableId (int track, int lane) noexcept;

    /** The drum that the stored selection value (d / 15) names, -1 when none. */
    static int SelectedDrumFromValue (float value) noexcept;
};

} // namespace NORVELL_VEXEL

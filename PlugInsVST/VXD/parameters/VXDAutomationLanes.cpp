/*
 * Maps ids to lanes by arithmetic on contiguous id blocks: a basic group holds one id per track,
 * an effect block holds one track's knobs after another. GetAutomationLane turns an id into a
 * track and lane, and GetLaneParameterId goes the other way, so both depend on the same table and
 * block layout. A selected-drum id does not survive the round trip: going back gives the track's
 * own id.
 */
#include "VXDAutomationLanes.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int trackCount = P::trackCount;

// The parameter of each of lanes 0..11, for track 0 (add the track).
constexpr ParameterId basicLaneParameters[VXDAutomationLanes::basicLaneCount] = {
    P::trackFilterCutoff, P::trackFilterResonance, P::channelVolume, P::trackPan, P::trackSend1, P::trackSend2,
    P::assignableKnob1,   P::assignableKnob1 + 16,  P::assignableKnob1 + 32,
    P::assignableKnob4,   P::assignableKnob4 + 16,  P::assignableKnob4 + 32,
};

// Lanes of the selected-drum ids 3117..3122 (volume, pan, cutoff, resonance, send 1, send 2).
constexpr int selectedDrumLanes[6] = { 2, 3, 0, 1, 4, 5 };

bool In (int id, int first, int last) noexcept { return id >= first && id <= last; }
} // namespace

bool VXDAutomationLanes::IsLaneParameterId (ParameterId id) noexcept
{
    return In (id, 39, 54) || In (id, 57, 104) || In (id, 143, 222) || In (id, 287, 718) || In (id, 3117, 3122);
}

int VXDAutomationLanes::SelectedDrumFromValue (float value) noexcept
{
    // Casting a NaN or an out-of-range float to int is undefined, so both are turned away before
    // the cast.
    if (! std::isfinite (value))
        return -1;
    // The added half makes the cast round to the nearest drum: 0.2 gives 3.5 and drum 3, 1.0 gives
    // 15.5 and drum 15, while 1.04 gives 16.1 and no drum.
    const float scaled = value * 15.0f + 0.5f;
    if (scaled < 0.0f || scaled >= 16.0f)
        return -1;
    return (int) scaled;
}

bool VXDAutomationLanes::GetAutomationLane (ParameterId id, int selectedDrum, AutomationLane& result) noexcept
{
    int track = -1, lane = -1;
    ParameterId valueId = P::invalid;

    if (In (id, P::selectedDrumVolume, P::selectedDrumSend2))
    {
        if (selectedDrum < 0 || selectedDrum >= trackCount)
            return false;
        track = selectedDrum;
        lane = selectedDrumLanes[id - P::selectedDrumVolume];
    }
    else if (In (id, P::insertEffect1Knob, P::insertEffect2Knob - 1))
    {
        // With 12 knobs per effect, offset 17 is track 1, lane 12 + 5 = 17. Effect lanes have no
        // separate value parameter, so the id carries its own value.
        track = (id - P::insertEffect1Knob) / P::effectKnobCount;
        lane = firstEffect1Lane + (id - P::insertEffect1Knob) % P::effectKnobCount;
        valueId = id;
    }
    else if (In (id, P::insertEffect2Knob, P::insertEffect2Knob + trackCount * P::effectKnobCount - 1))
    {
        track = (id - P::insertEffect2Knob) / P::effectKnobCount;
        lane = firstEffect2Lane + (id - P::insertEffect2Knob) % P::effectKnobCount;
        valueId = id;
    }
    else
    {
        for (int l = 0; l < basicLaneCount && lane < 0; ++l)
            if (In (id, basicLaneParameters[l], basicLaneParameters[l] + trackCount - 1))
            {
                lane = l;
                track = id - basicLaneParameters[l];
            }
        if (lane < 0)
            return false;
    }

    // Lane 2 of track 4 gets value id 3187 + 32 + 4 = 3223, whether it came from the track's id or
    // from the selected drum's.
    if (lane < basicLaneCount)
        valueId = P::automationLaneValue + valueStride * lane + track;
    result.track = track;
    result.lane = lane;
    result.valueId = valueId;
    result.enableId = GetLaneEnableId (track, lane);
    return true;
}

ParameterId VXDAutomationLanes::GetLaneParameterId (int lane, int track) noexcept
{
    if (track < 0 || track >= trackCount || lane < 0 || lane >= laneCount)
        return P::invalid;
    if (lane < basicLaneCount)
        return basicLaneParameters[lane] + track;
    if (lane < firstEffect2Lane)
        return P::insertEffect1Knob + P::effectKnobCount * track + (lane - firstEffect1Lane);
    return P::insertEffect2Knob + P::effectKnobCount * track + (lane - firstEffect2Lane);
}

ParameterId VXDAutomationLanes::GetLaneEnableId (int track, int lane) noexcept
{
    // The bound is the 39 lane codes, not the 36 value lanes, so codes 36 to 38 have an enable id
    // although GetLaneParameterId refuses them.
    if (track < 0 || track >= trackCount || lane < 0 || lane >= P::laneCount)
        return P::invalid;
    return P::laneEnable + P::laneCount * track + lane;
}

} // namespace NORVELL_VEXEL

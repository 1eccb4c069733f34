/*
 * Maps a lane code to the host parameter it follows, the pattern action that writes it, its byte
 * scale, its erased value and the way it is drawn. The answers come from the arguments and
 * constant tables, and no state is kept between calls. ToByte and FromByte share ScaleOf, so a
 * value is stored and shown on the same scale.
 */
#include "LaneTable.h"

#include "VXD/commands/VXDPatternAction.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
// Written as the editor's own conversion; the nudge keeps a value read back
// from a byte (3/10, 128/255) on its byte instead of the one below.
constexpr float byteNudge = 1.0e-4f;

float ScaleOf (int lane) noexcept
{
    switch (lane)
    {
        case LaneTable::repeatLane: return 10.0f;
        case LaneTable::stepPositionLane: return 255.0f;
        default: return 127.0f;
    }
}
} // namespace

int LaneTable::HostParameter (int lane, int track) noexcept
{
    if (IsByteLane (lane) || ! IsLane (lane))
        return -1;
    return VXDAutomationLanes::GetLaneParameterId (lane, track);
}

int LaneTable::ActionType (int lane) noexcept
{
    using A = VXDPatternAction;
    // Lanes 0 to 11, indexed by lane, so the order must follow the lane codes: lane 7 gives
    // firstParameterAutomation + 1.
    static constexpr int basic[12] = { A::cutoffAutomation, A::resonanceAutomation, A::volumeAutomation, A::panAutomation,
                                       A::aux1Automation,   A::aux2Automation,      A::firstParameterAutomation,
                                       A::firstParameterAutomation + 1, A::firstParameterAutomation + 2,
                                       A::firstParameterAutomation + 3, A::firstParameterAutomation + 4,
                                       A::firstParameterAutomation + 5 };
    if (lane >= 0 && lane < firstFx1Lane)
        return basic[lane];
    // Both FX blocks count from their own first lane: lane 14 gives firstFx1Automation + 2, lane
    // 25 gives firstFx2Automation + 1.
    if (lane >= firstFx1Lane && lane < firstFx2Lane)
        return A::firstFx1Automation + lane - firstFx1Lane;
    if (lane >= firstFx2Lane && lane < repeatLane)
        return A::firstFx2Automation + lane - firstFx2Lane;
    switch (lane)
    {
        case repeatLane: return A::repeat;
        case stepPositionLane: return A::stepPosition;
        case velocityLane: return A::trig;
        default: return -1;
    }
}

uint8_t LaneTable::ToByte (int lane, float value) noexcept
{
    const float scale = ScaleOf (lane);
    // The cast drops the fraction: velocity 0.5 is 63.5 and stores 63. The value is clamped to 0
    // to 1 first, so unset (-2) stores 0.
    return (uint8_t) std::clamp ((int) (std::clamp (value, 0.0f, 1.0f) * scale + byteNudge), 0, (int) scale);
}

float LaneTable::FromByte (int lane, uint8_t byte) noexcept { return (float) byte / ScaleOf (lane); }

float LaneTable::ErasedValue (int lane) noexcept
{
    switch (lane)
    {
        case repeatLane:
        case velocityLane: return 0.0f;
        // ToByte turns this back into 128; a plain 0.5 would give 127, one below the grid.
        case stepPositionLane: return (float) onTheGrid / 255.0f;
        default: return unset;
    }
}

bool LaneTable::UsesPitchLayout (int lane, int generatorKind) noexcept
{
    return lane == instrumentParameterLane && (generatorKind == 1 || generatorKind == 2);
}

LaneTable::DisplayKind LaneTable::GetDisplayKind (int lane, int generatorKind) noexcept
{
    // Tested first, since the switch would give lane 6 sub-step bars.
    if (UsesPitchLayout (lane, generatorKind))
        return pitchDisplay;
    switch (lane)
    {
        case repeatLane:
        case velocityLane: return stepBarsDisplay;
        case stepPositionLane: return centredDisplay;
        case panLane: return bipolarDisplay;
        default: return subStepBarsDisplay;
    }
}

} // namespace NORVELL_VEXEL

/*
 * Turns a strip index, with a send or slot number where one applies, into the id of the parameter
 * its control binds. The strip's kind is checked before any id is computed, so an index outside
 * the strips gives noParameter, not a neighbour's id. Bypass and EffectKind both take their slot
 * limits from SlotCount.
 */
#include "MixerStripParameters.h"

#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int volumeLane = 2, panLane = 3, send1Lane = 4;
constexpr int bypassKnob = 10;
// Each lane is a block of 16 ids, one per track: the pan motion of track index 5 is the base + 16
// * 3 + 5 = base + 53.
constexpr int LaneValue (int lane, int track) noexcept { return P::automationLaneValue + 16 * lane + track; }
} // namespace

int MixerStripParameters::SlotCount (int strip) noexcept
{
    if (IsTrack (strip) || strip == masterStrip)
        return 2;
    return IsReturn (strip) ? 1 : 0;
}

int MixerStripParameters::Volume (int strip) noexcept
{
    // Returns continue the tracks' block, so strip 17 is channelVolume + 17.
    if (IsTrack (strip) || IsReturn (strip))
        return P::channelVolume + strip;
    return strip == masterStrip ? P::mainVolume : noParameter;
}

int MixerStripParameters::VolumeMotion (int strip) noexcept { return IsTrack (strip) ? LaneValue (volumeLane, strip) : noParameter; }
int MixerStripParameters::Pan (int strip) noexcept { return IsTrack (strip) ? P::trackPan + strip : noParameter; }
int MixerStripParameters::PanMotion (int strip) noexcept { return IsTrack (strip) ? LaneValue (panLane, strip) : noParameter; }

int MixerStripParameters::Send (int strip, int send) noexcept
{
    if (! IsTrack (strip) || send < 0 || send > 1)
        return noParameter;
    return (send == 0 ? P::trackSend1 : P::trackSend2) + strip;
}

int MixerStripParameters::SendMotion (int strip, int send) noexcept
{
    return IsTrack (strip) && send >= 0 && send <= 1 ? LaneValue (send1Lane + send, strip) : noParameter;
}

int MixerStripParameters::Routing (int strip) noexcept { return IsTrack (strip) ? P::outputRouting + strip : noParameter; }

int MixerStripParameters::Bypass (int strip, int slot) noexcept
{
    // SlotCount is 0 for an unknown strip, so this turns away bad strips as well as bad slots.
    if (slot < 0 || slot >= SlotCount (strip))
        return noParameter;
    return GetFxSlotParamBase (strip, slot, true) + bypassKnob;
}

int MixerStripParameters::EffectKind (int strip, int slot) noexcept
{
    if (slot < 0 || slot >= SlotCount (strip))
        return noParameter;
    if (IsTrack (strip))
        return (slot == 0 ? P::insertEffect1Kind : P::insertEffect2Kind) + strip;
    // A return has only slot 0, so the strip alone picks the id.
    if (IsReturn (strip))
        return P::returnEffect1Kind + (strip - firstReturnStrip);
    return slot == 0 ? P::masterEffect1Kind : P::masterEffect2Kind;
}

} // namespace NORVELL_VEXEL

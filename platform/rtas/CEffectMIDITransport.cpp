/*
 * Answers tempo, meter and position queries from the host's transport. Most getters go through
 * Read, which asks the host anew each time, so two getters called in a row may see different
 * states. Each returns false when the host cannot be asked, but still writes its output.
 */
#include "CEffectMIDITransport.h"

#include "CEffectMIDIWorld.h"
#include "CEffectProcess.h"

namespace platform
{
CEffectMIDITransport::CEffectMIDITransport (CEffectMIDIWorld* midiWorld) : world (midiWorld) {}

bool CEffectMIDITransport::Read (PlugInTransportState& state) const
{
    // Set before the checks, so a caller that ignores a false result still gets 120 beats per
    // minute in 4/4, and not a tempo or denominator of 0.
    state = {};
    state.tempo = 120.0;
    state.numerator = 4;
    state.denominator = 4;
    if (world == nullptr)
        return false;
    const auto& host = world->GetProcess().GetHostServices();
    if (host.GetTransport == nullptr)
        return false;
    host.GetTransport (host.context, &state);
    return true;
}

bool CEffectMIDITransport::GetCurrentTempo (double& tempo) const
{
    PlugInTransportState state;
    const auto ok = Read (state);
    tempo = state.tempo;
    return ok;
}

bool CEffectMIDITransport::IsTransportPlaying (bool& playing) const
{
    PlugInTransportState state;
    const auto ok = Read (state);
    playing = state.playing != 0;
    return ok;
}

bool CEffectMIDITransport::GetCurrentMeter (int32_t& numerator, int32_t& denominator) const
{
    PlugInTransportState state;
    const auto ok = Read (state);
    numerator = state.numerator;
    denominator = state.denominator;
    return ok;
}

bool CEffectMIDITransport::GetPlaybackSampleLocation (int64_t& location) const
{
    PlugInTransportState state;
    const auto ok = Read (state);
    // The host's location belongs to the start of its call, so the offset of the current piece is
    // added: 48000 with a piece at 512 gives 48512.
    location = state.playbackSampleLocation + (world != nullptr ? world->GetProcess().GetPieceOffset() : 0);
    return ok;
}

bool CEffectMIDITransport::GetStoppedSampleLocation (int64_t& location) const
{
    PlugInTransportState state;
    const auto ok = Read (state);
    // No piece offset here, since the resting place does not move with the frames being rendered.
    location = state.stoppedSampleLocation;
    return ok;
}

bool CEffectMIDITransport::GetTicksAtSampleLocation (int64_t location, int64_t& ticks) const
{
    ticks = 0;
    if (world == nullptr)
        return false;
    const auto& host = world->GetProcess().GetHostServices();
    if (host.TicksAtSampleLocation == nullptr)
        return false;
    // The location is passed on as given. One from GetPlaybackSampleLocation already holds the
    // piece offset, so it must not be added again.
    ticks = host.TicksAtSampleLocation (host.context, location);
    return true;
}

} // namespace platform

#pragma once

#include "PlugInHostInterface.h"

#include <cstdint>

namespace platform
{
class CEffectMIDIWorld;

/** The host's transport as seen from a MIDI world: tempo, meter, play state,
    the two sample locations and their conversion to ticks (960000 a quarter
    note). Every query may be made on the render thread. */
class CEffectMIDITransport
{
public:
    static constexpr int64_t ticksPerQuarterNote = 960000;

    explicit CEffectMIDITransport (CEffectMIDIWorld* world);

    bool GetCurrentTempo (double& tempo) const;
    bool IsTransportPlaying (bool& playing) const;
    bool GetCurrentMeter (int32_t& numerator, int32_t& denominator) const;
    /** Where playback is at the start of the frames being rendered. */
    bool GetPlaybackSampleLocation (int64_t& location) const;
    /** Where the transport rests while stopped. */
    bool GetStoppedSampleLocation (int64_t& location) const;
    bool GetTicksAtSampleLocation (int64_t location, int64_t& ticks) const;

private:
    bool Read (PlugInTransportState& state) const;

    CEffectMIDIWorld* world;
};

} // namespace platform

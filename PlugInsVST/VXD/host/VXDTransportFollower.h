#pragma once

#include "HiResClock.h"
#include "NorvellAudioFilter.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** The engine's transport and tempo following their source, once a block
    on the audio thread: the MIDI clock's events from the clock-in manager,
    or the host's play head (its start, stop, position and tempo, each when
    the instance follows it). Each returns the processor's transport change
    (unchanged, started or stopped) and leaves the play position it read. */
class VXDTransportFollower
{
public:
    explicit VXDTransportFollower (VXDAudioProcessor& owner) noexcept : processor (owner) {}

    void StartClock() noexcept { clock.Start(); }
    int FollowMidiClock (NorvellAudioFilter::PlayPosition& position);
    int FollowHost (NorvellAudioFilter::PlayPosition& position);

private:
    /** The beats from the host's position to the start of the kernel's next block. */
    double LeftoverBeats (double bpm) const noexcept;

    VXDAudioProcessor& processor;
    HiResClock clock;
    double lastClockTime = 0.0;
    /** The host's tempo was followed in the last block. */
    bool followedHostTempo = false;
    uint8_t clockBytes[2] {};
};

} // namespace NORVELL_VEXEL

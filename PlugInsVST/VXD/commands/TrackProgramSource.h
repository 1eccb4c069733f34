#pragma once

#include "TrackProgramBuilder.h"

#include <optional>

namespace NORVELL_VEXEL
{
/** Programs made at send time (a test plug-in's, built for the engine's
    rate): when the GUI event manager sends a track the source has a program
    for, that program becomes the project's stored program of the track and
    is sent; the others are sent as the project holds them. The sample rate
    is the engine's at the time of the send. Message thread. */
class TrackProgramSource
{
public:
    virtual ~TrackProgramSource() = default;
    virtual std::optional<TrackProgramBuilder> GetTrackProgram (int track, float sampleRate) = 0;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "TrackProgramBuilder.h"

#include <optional>

namespace NORVELL_VEXEL
{
/** Where a track's program comes from when the GUI event manager sends a
    project to the kernel, ahead of the factory kit: a source gives the
    program of the tracks it has one for and nothing for the others. The
    sample rate is the engine's at the time of the send. Message thread. */
class TrackProgramSource
{
public:
    virtual ~TrackProgramSource() = default;
    virtual std::optional<TrackProgramBuilder> GetTrackProgram (int track, float sampleRate) = 0;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "TrackProgramBuilder.h"

#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDProgramPreset;

/** Between a track program as the project stores it (its records at their
    fixed places and its connection table) and as the editing side sends it
    to the kernel. */
class StoredTrackProgram
{
public:
    /** The program's present records (the sample-instrument ones the
        builder can send among them) and its connections, for track 1 to 16;
        the header is the pads' playing header with the note range of the track's pad. */
    static TrackProgramBuilder ToBuilder (const VXDProgramPreset& program, int track);

    /** The program header every track plays with, whatever header its
        program stores: the pads' playing header with track 1 to 16's pad
        note as its note range. */
    static std::vector<int16_t> PlayingHeader (int track);
    /** The pads' playing header into a program: one voice mode that lets a
        hit ring on under the next, velocity on, eight voices. */
    static void SetPlayingHeader (TrackProgramBuilder& program);

    /** The program becomes the builder's: every other record back to its
        default, the builder's records over them, its connections; then it
        is what a read of its own blob makes of it, as after a save and a load. */
    static void Store (const TrackProgramBuilder& builder, VXDProgramPreset& program);

    /** The values of track 1 to 16's assignable parameters (id, value) at
        which each one whose first slot sweeps a module word or a connection's
        amount over a range gives it the value the program holds now: a
        program stored with these values sounds as it was built, the knob a
        read assigns to the envelope's decay included. */
    static std::vector<std::pair<int, float>> KnobSettings (VXDProgramPreset& program, int track);

    StoredTrackProgram() = delete;
};

} // namespace NORVELL_VEXEL

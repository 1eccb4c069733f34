#pragma once

#include "TrackProgramBuilder.h"

namespace NORVELL_VEXEL
{
/** The simplest sample instrument of a track program: one group holding one
    zone that takes every note and velocity and plays one sample, whole. */
class SingleSampleMap
{
public:
    struct Sample
    {
        int objectId = -1;       ///< the stream server's sample object; -1 until a load opens the file
        float rootNote = 60.0f;  ///< the note that plays the sample at its own pitch (with key follow)
        int pitchMode = 0;       ///< 0 key follow
        float gain = 1.0f;
    };

    /** Writes the instrument, its first group, zone and sample records into `program`. */
    static void Write (TrackProgramBuilder& program, const Sample& sample);

    SingleSampleMap() = delete;
};

} // namespace NORVELL_VEXEL

#pragma once

#include "VXD/commands/TrackProgramBuilder.h"
#include "VXD/modules/samples/SampleInstrumentLayout.h"

namespace vexel_tools
{
/** A drum of the factory library that plays one sample file through the
    sample player: one group, one zone for every note and velocity, the
    sample at its own pitch on the track's pad note. The player's pair goes
    through the voice's stereo filter, a low-pass that a harder hit opens,
    into the two amplifiers (velocity to level as the synthesized drums), under
    an envelope that fades the tail out. The sample's file is named by the
    project's sample map (instance firstSample); its stream handle is filled
    in when the project is loaded. */
struct FactorySampleVoice
{
    static constexpr int firstSample = NORVELL_VEXEL::SampleInstrumentLayout::firstSampleInstance;

    float decay = 6.0f;            // envelope point of the fade
    float cutoffHz = 9000.0f;
    float velocityToCutoff = 0.3f;
    float gainDb = 6.0f;

    NORVELL_VEXEL::TrackProgramBuilder Build (int track) const;
};

} // namespace vexel_tools

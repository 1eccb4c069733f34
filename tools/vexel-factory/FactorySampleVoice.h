#pragma once

#include "FactoryKnobs.h"

#include "VXD/modules/samples/SampleInstrumentLayout.h"

namespace vexel_tools
{
/** A drum of the factory library that plays one sample file: the
    program a new sample track starts from (the sample player through the
    pair of frequency shifters into the two amplifiers, under an envelope,
    with its six knobs "Pitch", "Attack", "Decay", "Freq Shift", "Shift
    Rate" and "Shift Range"), holding one group with one zone for every note
    and velocity, the sample at its own pitch on the track's pad note. The
    envelope fades the tail out; the velocity takes the level as for the
    synthesized drums. The sample's file is named by the project's sample map
    (instance firstSample); its stream handle is filled in when the project
    is loaded. */
struct FactorySampleVoice
{
    static constexpr int firstSample = NORVELL_VEXEL::SampleInstrumentLayout::firstSampleInstance;

    float decay = 6.0f;            // envelope point of the fade
    float gainDb = 6.0f;

    FactoryDrum Build (int track) const;
};

} // namespace vexel_tools

#pragma once

namespace NORVELL_VEXEL
{
/** Where the sample-instrument instances lie in the instance list, and how many
    of each a track program has. A slot of a parent record holds the number of
    a child instance (its instance minus the first of its kind). */
namespace SampleInstrumentLayout
{
    constexpr int firstSampleInstance = 56;
    constexpr int sampleCount = 1024;
    constexpr int firstZoneInstance = 1080;
    constexpr int zoneCount = 64;
    constexpr int firstGroupInstance = 1144;
    constexpr int groupCount = 8;
    constexpr int instrumentInstance = 1152;

    /** Slots per parent: a zone's samples, a group's zones, the instrument's groups. */
    constexpr int zoneSampleSlots = 36;
    constexpr int groupZoneSlots = 64;
    constexpr int instrumentGroupSlots = 8;

    /** Stored long headers are 4 words; the payload follows. */
    constexpr int recordHeaderWords = 4;
    /** In the engine state the payload begins at word 6. */
    constexpr int firstStateWord = 6;
} // namespace SampleInstrumentLayout

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDProjectAttributes;

/** Where the samples of projects written before the data part held its
    "SPth" list lie: named by track attributes ("SAMPLE_PACKED", "ROOT_PATH",
    "SAMPLE_PATH_<layer>"), relative to the library folder or to the
    project's own folder, and as multi-sampled sets found by file-name
    patterns. */
class LegacySamplePaths
{
public:
    static constexpr int layerCount = 6;

    /** The path of layer 0 to 5 of a track (or with layer -1 its sample
        folder); empty when the track names none. Stored separators of either
        kind read on this system. */
    static juce::String GetLegacySamplePath (const VXDProjectAttributes& project, int track, int layer,
                                             const juce::String& projectName, const juce::File& libraryFolder);

    /** The first file of a multi-sampled set in `folder` (files only, not
        recursive) for the values and the velocity layer, by the three name
        patterns in order; no file when the folder is missing or nothing matches. */
    static juce::File FindLayerSampleFile (const juce::File& folder, int value1, int value2, int layer);

    LegacySamplePaths() = delete;
};

} // namespace NORVELL_VEXEL

/*
 * Rebuilds sample locations from old track attributes, either as a path put together from stored
 * text or by matching file names in a folder.
 */
#include "LegacySamplePaths.h"

#include "VXDPresetAttributes.h"
#include "VXDProjectAttributes.h"

namespace NORVELL_VEXEL
{
namespace
{
// Pads but never cuts: 7 gives 007, 1000 stays 1000.
juce::String ThreeDigits (int value)
{
    return juce::String (value).paddedLeft ('0', 3);
}
} // namespace

// Layer -1 reads the keys without a number. A packed value of trueText gives
// library/Fact_User/project/value, SAMPLE_IN_LIB gives library/value, and anything else leaves the
// stored value without a prefix.
juce::String LegacySamplePaths::GetLegacySamplePath (const VXDProjectAttributes& project, int track, int layer,
                                                     const juce::String& projectName, const juce::File& libraryFolder)
{
    const juce::String packedKey = layer == -1 ? juce::String ("SAMPLE_PACKED") : "SAMPLE_PACKED_" + juce::String (layer);
    const juce::String packed = project.GetTrackAttribute (track, packedKey);

    juce::String prefix;
    if (packed == VXDPresetAttributes::trueText || packed == "SAMPLE_IN_LIB")
        prefix = libraryFolder.getFullPathName() + "/";
    if (packed == VXDPresetAttributes::trueText)
        prefix += project.GetTrackAttribute (track, "Fact_User") + "/" + projectName + "/";

    const juce::String value = project.GetTrackAttribute (track, layer == -1 ? juce::String ("ROOT_PATH")
                                                                             : "SAMPLE_PATH_" + juce::String (layer));
    // Tested before joining, so a bare prefix is never returned as a path.
    if (value.isEmpty())
        return {};
    return (prefix + value).replaceCharacter ('\\', '/');
}

// The values count from 0 and the names from 1: values 0 and 63 with layer 1 look for
// *_001_*_064_velo_002.* first.
juce::File LegacySamplePaths::FindLayerSampleFile (const juce::File& folder, int value1, int value2, int layer)
{
    if (! folder.isDirectory())
        return {};
    const juce::String a = ThreeDigits (value1 + 1);
    const juce::String b = ThreeDigits (value2 + 1);
    const juce::String c = ThreeDigits (layer + 1);
    const juce::String patterns[] = {
        "*_" + a + "_*_" + b + "_velo_" + c + ".*",
        "*_velo_" + c + "_*_" + a + "_*_" + b + ".*",
        "*_" + a + "_velo_" + c + "_*_" + b + ".*",
    };
    // Pattern order decides: a later one is tried only when those before it match nothing.
    for (const auto& pattern : patterns)
    {
        juce::Array<juce::File> found = folder.findChildFiles (juce::File::findFiles, false, pattern);
        if (! found.isEmpty())
        {
            // Sorting makes the choice among several matches independent of the order the folder
            // lists them in.
            found.sort();
            return found.getFirst();
        }
    }
    return {};
}

} // namespace NORVELL_VEXEL

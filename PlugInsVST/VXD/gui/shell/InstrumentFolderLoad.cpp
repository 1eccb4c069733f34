/*
 * Walks every layer and value pair of a track, asks LegacySamplePaths for the matching file and
 * passes usable ones to the caller's callback. The track's attributes are written before the
 * search, so they change even if no file is found.
 */
#include "InstrumentFolderLoad.h"

#include "VXD/storage/LegacySamplePaths.h"
#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
bool InstrumentFolderLoad::IsSampleFile (const juce::File& file)
{
    // Sample packs come from every system: "KICK.WAV" is as good as "kick.wav".
    return file.hasFileExtension ("wav;aif;aiff");
}

int InstrumentFolderLoad::Load (VXDPreset& preset, int track, const juce::File& folder, int firstCount, int secondCount,
                                const LayerLoad& load)
{
    preset.SetTrackAttribute (track, "ROOT_PATH", folder.getFullPathName(), false);
    preset.SetTrackAttribute (track, "SAMPLE_PACKED", "False", false);
    int loaded = 0;
    for (int layer = 0; layer < layerCount; ++layer)
        for (int j = 0; j < firstCount; ++j)
            for (int k = 0; k < secondCount; ++k)
            {
                // File names come from the stored sample values, while the callback gets the
                // indices j and k. With 3 first and 2 second values, 6 layers make 36 lookups.
                const int first = preset.GetTrackAttribute (track, "PARAM1_SAMPLE_VAL_" + juce::String (j)).getIntValue();
                const int second = preset.GetTrackAttribute (track, "PARAM2_SAMPLE_VAL_" + juce::String (k)).getIntValue();
                const juce::File file = LegacySamplePaths::FindLayerSampleFile (folder, first, second, layer);
                if (! file.existsAsFile() || ! IsSampleFile (file))
                    continue;
                load (layer, j, k, file);
                ++loaded;
            }
    return loaded;
}

} // namespace NORVELL_VEXEL

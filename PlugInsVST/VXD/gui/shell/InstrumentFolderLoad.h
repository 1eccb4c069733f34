#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
class VXDPreset;

/** The load of a multi-sampled instrument from a folder: for each velocity
    layer and each pair of the instrument's two sample values, the folder's
    file of that name goes into the layer. Files that are missing or are not
    WAV or AIFF files (by their extension, in any case) are skipped. */
class InstrumentFolderLoad
{
public:
    static constexpr int layerCount = 6;

    /** Where the files go: (layer, first value index, second value index, file). */
    using LayerLoad = std::function<void (int layer, int first, int second, const juce::File& file)>;

    /** A sample file's extension: ".wav", ".aif" or ".aiff", in any case. */
    static bool IsSampleFile (const juce::File& file);

    /** Marks the track's attributes (its root folder, not packed), then finds
        and hands on every file; the number handed on. */
    static int Load (VXDPreset& preset, int track, const juce::File& folder, int firstCount, int secondCount, const LayerLoad& load);

    InstrumentFolderLoad() = delete;
};

} // namespace NORVELL_VEXEL

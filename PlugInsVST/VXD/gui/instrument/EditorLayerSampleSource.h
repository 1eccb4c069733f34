#pragma once

#include "LayerRecords.h"

namespace NORVELL_VEXEL
{
class VXDPresetChunkManager;
class VXDSampleInstrumentEditor;

/** The layer parts' records and files from the instance: its chunk manager's
    stored records and its sample editing's paths (either may be missing). */
class EditorLayerSampleSource : public LayerSampleSource
{
public:
    EditorLayerSampleSource (VXDPresetChunkManager* chunkManager, VXDSampleInstrumentEditor* samples) noexcept
        : chunkManager (chunkManager), samples (samples)
    {
    }

    const int16_t* GetRecord (int track, int instance, int& lengthWords) override;
    juce::File GetSampleFile (int track, int sampleInstance) override;

private:
    VXDPresetChunkManager* chunkManager;
    VXDSampleInstrumentEditor* samples;
};

} // namespace NORVELL_VEXEL

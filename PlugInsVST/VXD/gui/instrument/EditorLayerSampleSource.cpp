/*
 * Answers requests for layer records and sample files by checking the track and passing it on to
 * the chunk manager or the sample editor.
 */
#include "EditorLayerSampleSource.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
const int16_t* EditorLayerSampleSource::GetRecord (int track, int instance, int& lengthWords)
{
    // Set first so that a refused request reports length 0 along with null.
    lengthWords = 0;
    if (chunkManager == nullptr || track < 0 || track >= 16)
        return nullptr;
    // Tracks 0 to 15 here are 1 to 16 there.
    return chunkManager->GetModuleRecord (track + 1, instance, lengthWords);
}

juce::File EditorLayerSampleSource::GetSampleFile (int track, int sampleInstance)
{
    if (samples == nullptr || track < 0 || track >= 16 || sampleInstance < 0)
        return {};
    return samples->GetSampleFile (track + 1, sampleInstance);
}

} // namespace NORVELL_VEXEL

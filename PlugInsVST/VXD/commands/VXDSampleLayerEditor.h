#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What a sample load and its undo ask of sample editing: load a file into a
    velocity layer (0 to 5) of a track (0 to 15) or empty the layer, fit the
    envelopes to the sample lengths, and name the file a layer plays now.
    Message thread. */
class VXDSampleLayerEditor
{
public:
    virtual ~VXDSampleLayerEditor() = default;

    virtual bool SetLayerSample (int track, int layer, int type, const juce::File& file, bool resetType, bool loadSample) = 0;
    virtual bool UnloadSample (int track, int layer) = 0;
    virtual void FitEnvelopesToSampleLength (int track) = 0;
    /** The file of the layer in the track's active sample set; none when the layer is empty. */
    virtual juce::File GetLayerSampleFile (int track, int layer) = 0;
};

} // namespace NORVELL_VEXEL

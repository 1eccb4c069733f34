#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the sample preview asks of the instance: its parameters, the
    engine's preview hand-over, a previewed note of the chosen instrument,
    and the in-patch preview's loads into a layer and their restore. */
class SamplePreviewHost
{
public:
    virtual ~SamplePreviewHost() = default;

    virtual float GetParameter (int id) = 0;
    /** Stored, heard by the wheel handler and sent to the engine. */
    virtual void SetParameter (int id, float value) = 0;
    virtual void SendPreviewObject (uint32_t handle) = 0;
    /** A note of the chosen instrument at the sample preview's velocity. */
    virtual void PreviewInstrumentNote() = 0;
    /** The file into the chosen layer of the chosen instrument, for the time being. */
    virtual void LoadPreviewedSample (const juce::File& file) = 0;
    /** Every layer an in-patch preview changed gets its own sample back. */
    virtual void ReloadPendingSamples() = 0;
    /** The sample path of layer 0 to 5 of instrument 0 to 15 in the current project (empty: none). */
    virtual juce::String GetLayerSamplePath (int instrument, int layer) = 0;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Hears what the user does on a waveform. */
class VXDWaveformComponentListener
{
public:
    virtual ~VXDWaveformComponentListener() = default;
    /** Sample start and end markers in 0..1, -1 for those that did not move. */
    virtual void markersChanged (float a, float b, float c, float d) = 0;
    virtual void sampleFileDropped (const juce::String& path) = 0;
    /** A press on the waveform ended. */
    virtual void waveformEditFinished() = 0;
};

} // namespace NORVELL_VEXEL

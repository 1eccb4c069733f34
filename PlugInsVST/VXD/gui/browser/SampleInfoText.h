#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The sample preview's information texts for a file. */
class SampleInfoText
{
public:
    /** Whole minutes and seconds, "%02i:%02i" (90.5 s: "01:30"). */
    static juce::String Duration (int64_t lengthInSamples, double sampleRate);
    /** Kilohertz with up to nine significant digits (44100: "44.1 kHz"). */
    static juce::String SampleRate (double sampleRate);
    static juce::String BitDepth (int bitsPerSample);

    SampleInfoText() = delete;
};

} // namespace NORVELL_VEXEL

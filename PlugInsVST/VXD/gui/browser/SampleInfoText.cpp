/*
 * Formats a sample's length, rate and bit depth as short display texts.
 */
#include "SampleInfoText.h"

#include <iomanip>
#include <sstream>

namespace NORVELL_VEXEL
{
juce::String SampleInfoText::Duration (int64_t lengthInSamples, double sampleRate)
{
    // A rate of 0 gives "00:00" without dividing; the cast drops fractions, so 59.9 s shows
    // "00:59".
    const int seconds = sampleRate > 0.0 ? (int) ((double) lengthInSamples / sampleRate) : 0;
    return juce::String::formatted ("%02i:%02i", seconds / 60, seconds % 60);
}

juce::String SampleInfoText::SampleRate (double sampleRate)
{
    std::ostringstream text;
    // Trailing zeros are left out: 48000 gives "48 kHz".
    text << std::setprecision (9) << sampleRate / 1000.0;
    return juce::String (text.str()) + " kHz";
}

juce::String SampleInfoText::BitDepth (int bitsPerSample) { return juce::String (bitsPerSample) + " bits"; }

} // namespace NORVELL_VEXEL

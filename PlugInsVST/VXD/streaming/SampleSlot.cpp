/*
 * Takes over and frees one sample's channel data; Assign counts the channels after the move, and
 * Release leaves the sample rate as it was.
 */
#include "SampleSlot.h"

namespace NORVELL_VEXEL
{
void SampleSlot::Assign (Channels channels, int frames, float rate, const juce::String& filePath)
{
    data = std::move (channels);
    channelCount = (int32_t) data.size();
    frameCount = frames;
    sampleRate = rate;
    path = filePath;
}

void SampleSlot::Release() noexcept
{
    data.clear();
    channelCount = 0;
    frameCount = 0;
    path = {};
}

} // namespace NORVELL_VEXEL

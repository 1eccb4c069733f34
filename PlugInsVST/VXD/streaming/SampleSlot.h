#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** One sample held in memory as 32-bit float channels at the engine's rate.
    Written by the sample loader's thread only; the sample renderers read it
    under the loader's read guard (see VXDSampleLoader). */
class SampleSlot
{
public:
    using Channels = std::vector<std::unique_ptr<float[]>>;

    bool HasData() const noexcept { return ! data.empty(); }
    int GetChannelCount() const noexcept { return channelCount; }
    int GetFrameCount() const noexcept { return frameCount; }
    float GetSampleRate() const noexcept { return sampleRate; }
    /** The channel's frames, or nullptr past the channel count. */
    const float* GetChannel (int channel) const noexcept
    {
        return channel >= 0 && channel < (int) data.size() ? data[(size_t) channel].get() : nullptr;
    }
    const juce::String& GetPath() const noexcept { return path; }

    void Assign (Channels channels, int frames, float rate, const juce::String& filePath);
    /** Frees the data; channels, frames and path are cleared. */
    void Release() noexcept;

private:
    int32_t channelCount = 0;
    int32_t frameCount = 0;
    float sampleRate = 0.0f;
    Channels data;
    juce::String path;
};

} // namespace NORVELL_VEXEL

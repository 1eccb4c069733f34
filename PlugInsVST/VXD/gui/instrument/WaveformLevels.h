#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <vector>

namespace NORVELL_VEXEL
{
/** The level of each pixel column of a waveform: the root mean square of
    channel 0 over the column's samples (of channels 0 and 1, averaged, for
    a stereo file). The file is read in blocks of bounded length, so a long
    sample never sits in memory whole; a worker computes it. */
struct WaveformLevels
{
    /** Samples read from the file at a time, per channel. */
    static constexpr int readBlockSamples = 16384;

    std::vector<float> values;
    float maximum = 1.0f;

    /** Samples per column for a sample of `length` on a waveform `width` wide (at least 1). */
    static int64_t SamplesPerColumn (int64_t length, int width) noexcept;
    /** Stops early (with what it has) when `cancelled` turns true. */
    static WaveformLevels Compute (juce::AudioFormatReader& reader, int width, const std::atomic<bool>& cancelled);
};

} // namespace NORVELL_VEXEL

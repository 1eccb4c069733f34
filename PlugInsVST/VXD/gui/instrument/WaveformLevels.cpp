/*
 * Turns an audio file into one loudness value per waveform column. The column size follows from
 * length and width; the file is then read block by block while each channel's squares add up, and
 * a running sample count closes a column when it is full, so a column may span two blocks. The
 * largest level is kept beside the values.
 */
#include "WaveformLevels.h"

#include <cmath>

namespace NORVELL_VEXEL
{
int64_t WaveformLevels::SamplesPerColumn (int64_t length, int width) noexcept
{
    // Rounds down, so there can be more columns than pixels: 1000 samples at width 300 give 3 per
    // column and 334 columns.
    const int64_t perColumn = width > 0 ? length / width : length / 100;
    return perColumn < 1 ? 1 : perColumn;
}

WaveformLevels WaveformLevels::Compute (juce::AudioFormatReader& reader, int width, const std::atomic<bool>& cancelled)
{
    WaveformLevels levels;
    levels.maximum = 0.0f;
    const int64_t length = reader.lengthInSamples;
    const int channels = juce::jlimit (1, 2, (int) reader.numChannels);
    if (length <= 0 || reader.numChannels == 0)
    {
        levels.maximum = 1.0f;
        return levels;
    }
    const int64_t perColumn = SamplesPerColumn (length, width);
    levels.values.reserve ((size_t) ((length + perColumn - 1) / perColumn));

    juce::AudioBuffer<float> block (channels, readBlockSamples);
    double sums[2] = { 0.0, 0.0 };
    int64_t inColumn = 0;
    const auto closeColumn = [&] {
        float level = 0.0f;
        for (int c = 0; c < channels; ++c)
            level += (float) std::sqrt (sums[c] / (double) inColumn);
        level /= (float) channels;
        levels.values.push_back (level);
        levels.maximum = std::max (levels.maximum, level);
        sums[0] = sums[1] = 0.0;
        inColumn = 0;
    };

    for (int64_t start = 0; start < length && ! cancelled.load (std::memory_order_relaxed); start += readBlockSamples)
    {
        const int count = (int) std::min<int64_t> (readBlockSamples, length - start);
        block.clear();
        if (! reader.read (&block, 0, count, start, true, channels > 1))
            break;
        for (int i = 0; i < count; ++i)
        {
            for (int c = 0; c < channels; ++c)
            {
                const double v = block.getSample (c, i);
                // A NaN or infinite sample counts as silence, since it would otherwise spoil the
                // whole column's sum.
                sums[c] += std::isfinite (v) ? v * v : 0.0;
            }
            if (++inColumn == perColumn)
                closeColumn();
        }
    }
    // The last column may be short; it is divided by its own sample count, so its level is not too
    // low. This also keeps a column cut off by cancelling or a failed read.
    if (inColumn > 0)
        closeColumn();
    // Silence leaves the maximum at 0; 1 lets a level be divided by it.
    if (levels.maximum <= 0.0f)
        levels.maximum = 1.0f;
    return levels;
}

} // namespace NORVELL_VEXEL

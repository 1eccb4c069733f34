#pragma once

namespace StreamingService
{
/** Sample-rate conversion of one whole channel: a converter opened with high
    quality and the ratio as both its minimum and maximum factor, one process
    call over all input frames with the last-input flag set, then closed. */
class ChannelResampler
{
public:
    /** Ratios outside this range make the converter's buffers absurdly large
        and only come from broken rates. */
    static constexpr double minimumRatio = 1.0 / 256.0;
    static constexpr double maximumRatio = 256.0;

    static bool IsSupportedRatio (double ratio) noexcept { return ratio >= minimumRatio && ratio <= maximumRatio; }

    /** Writes up to `outputFrames` converted frames; frames the converter does
        not deliver are left as they were (callers zero the output first).
        False when the ratio is unsupported or the converter cannot be opened. */
    static bool Convert (const float* input, int inputFrames, float* output, int outputFrames, double ratio) noexcept;

    ChannelResampler() = delete;
};

} // namespace StreamingService

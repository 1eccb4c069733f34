#pragma once

#include <cstdint>

namespace StreamingService
{
/** The part of a sample that a sample object plays, as the sample records
    store it: a play mode and start and end in whole percent of the file. */
struct SampleRange
{
    static constexpr int32_t reverse = 2; // any other mode plays forward

    int32_t mode = 0;
    int32_t startPercent = 0;
    int32_t endPercent = 100;

    /** Start and end frame for a file of `frames` frames: step (frames - 1) x 0.01
        in single precision, each end truncated. Percents are limited to 0..100. */
    void ToFrames (int32_t frames, int32_t& startFrame, int32_t& endFrame) const noexcept;
};

} // namespace StreamingService

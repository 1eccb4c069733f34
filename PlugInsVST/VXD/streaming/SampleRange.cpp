/*
 * Turns a percent range into frame numbers: for 1001 frames the step is 10, so 25 and 100 percent
 * give frames 250 and 1000.
 */
#include "SampleRange.h"

#include <algorithm>

namespace StreamingService
{
void SampleRange::ToFrames (int32_t frames, int32_t& startFrame, int32_t& endFrame) const noexcept
{
    const float step = (float) (frames - 1) * 0.01f;
    const float start = (float) std::clamp (startPercent, 0, 100);
    const float end = (float) std::clamp (endPercent, 0, 100);
    startFrame = (int32_t) (start * step);
    endFrame = (int32_t) (end * step);
}

} // namespace StreamingService

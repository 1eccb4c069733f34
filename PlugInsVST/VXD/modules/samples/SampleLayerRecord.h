#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** How one velocity layer of a sample instrument plays its sample: the
    direction and the region, as fractions of the sample's length, with a
    fade-in up to `fadeInEnd` and a fade-out from `fadeOutStart`, and its gain
    (the layer sounds at gain x 2). */
struct SampleLayerRecord
{
    static constexpr uint8_t forward = 0;

    uint8_t direction = forward;
    float start = 0.0f;
    float fadeInEnd = 0.0f;
    float fadeOutStart = 1.0f;
    float end = 1.0f;
    float gain = 0.5f;

    bool IsReverse() const noexcept { return direction != forward; }
};

} // namespace NORVELL_VEXEL

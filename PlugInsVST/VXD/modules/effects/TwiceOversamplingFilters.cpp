/*
 * Takes a block to twice the sample rate and back through one shared second-order low-pass. The
 * stereo forms run the mono ones once per channel, each with its own history. That history carries
 * over from block to block, so a stream needs its own state for each direction and its blocks in
 * order.
 */
#include "TwiceOversamplingFilters.h"

namespace NORVELL_VEXEL
{
namespace
{
using F = TwiceOversamplingFilters;

// The histories shift oldest first; storing x or y before the shift would lose the previous
// sample. The gain sits in c alone, so changing it leaves the poles where they are.
inline float LowPass (OversamplingFilterState& s, float x, float c) noexcept
{
    const float y = c * (x + 2.0f * s.x1 + s.x2) - F::a1 * s.y1 - F::a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}
} // namespace

void TwiceOversamplingFilters::Upsample2MonoHold (const float* in, float* out, OversamplingFilterState& state,
                                                  float g) noexcept
{
    // At DC the filter gives 4c / (1 + a1 + a2) = 1.378 g / 1.378, which is g.
    const float c = gainCoefficient * g;
    for (int j = 0; j < blockFrames; ++j)
    {
        // Each input is filtered twice in a row, so in[3] yields out[6] and out[7]. The buffers
        // must not overlap, since the output runs ahead of the input.
        out[2 * j] = LowPass (state, in[j], c);
        out[2 * j + 1] = LowPass (state, in[j], c);
    }
}

void TwiceOversamplingFilters::Upsample2Stereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                                OversamplingStereoState& state, float g) noexcept
{
    Upsample2MonoHold (inLeft, outLeft, state.channels[0], g);
    Upsample2MonoHold (inRight, outRight, state.channels[1], g);
}

void TwiceOversamplingFilters::Downsample2Mono (const float* in, float* out, OversamplingFilterState& state,
                                                float g) noexcept
{
    const float c = gainCoefficient * g;
    for (int j = 0; j < blockFrames; ++j)
    {
        // For j = 0 this filters in[0]; the lines below then leave in[1] and in[0] as input
        // history and out[0] twice as output history.
        out[j] = LowPass (state, in[2 * j], c);
        // The odd sample only enters the input history; the output history
        // holds the last output twice, as if it had been repeated.
        state.x2 = state.x1;
        state.x1 = in[2 * j + 1];
        state.y2 = state.y1;
    }
}

void TwiceOversamplingFilters::Downsample2Stereo (const float* inLeft, const float* inRight, float* outLeft,
                                                  float* outRight, OversamplingStereoState& state, float g) noexcept
{
    Downsample2Mono (inLeft, outLeft, state.channels[0], g);
    Downsample2Mono (inRight, outRight, state.channels[1], g);
}

void TwiceOversamplingFilters::CopyCoefficients5 (const float* from, float* to) noexcept
{
    for (int i = 0; i < 5; ++i)
        to[i] = from[i];
}

} // namespace NORVELL_VEXEL

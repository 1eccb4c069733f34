#pragma once

#include "VXD/modules/runtime/EngineBlock.h"

namespace NORVELL_VEXEL
{
/** One channel of the twice-oversampling low-pass: its two previous inputs
    and its two previous outputs. Cleared, it is at rest. */
struct OversamplingFilterState
{
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;

    void Clear() noexcept { *this = {}; }
    bool IsAtRest() const noexcept { return x1 == 0.0f && x2 == 0.0f && y1 == 0.0f && y2 == 0.0f; }
};

/** Both channels of a stereo pair, as the stereo forms keep them. */
struct OversamplingStereoState
{
    OversamplingFilterState channels[2];

    void Clear() noexcept
    {
        channels[0].Clear();
        channels[1].Clear();
    }
    bool IsAtRest() const noexcept { return channels[0].IsAtRest() && channels[1].IsAtRest(); }
};

/** The shared filters that take a 32-sample block to twice the rate and back:
    the low-pass y = c (x + 2 x1 + x2) - a1 y1 - a2 y2 with c = 0.34450814 g,
    whose gain at DC is g. Upsampling repeats every input sample and filters
    all 64; downsampling evaluates the filter at the even samples only, the odd
    ones entering its input history while its output history repeats the last
    output. The distortion's tube stage and the ring modulator run on them. */
class TwiceOversamplingFilters
{
public:
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr int oversampledFrames = 2 * blockFrames;
    static constexpr float gainCoefficient = 0.34450814f;
    static constexpr float a1 = 0.064064056f;
    static constexpr float a2 = 0.3139685f;

    /** 32 samples to 64 at gain g. */
    static void Upsample2MonoHold (const float* in, float* out, OversamplingFilterState& state, float g) noexcept;
    /** Two channels to twice the rate at gain g; one state for both. */
    static void Upsample2Stereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                 OversamplingStereoState& state, float g) noexcept;
    /** 64 samples back to 32 at gain g. */
    static void Downsample2Mono (const float* in, float* out, OversamplingFilterState& state, float g) noexcept;
    static void Downsample2Stereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                   OversamplingStereoState& state, float g) noexcept;

    /** One set of biquad coefficients (b0, b1, b2, a1, a2) over another. */
    static void CopyCoefficients5 (const float* from, float* to) noexcept;

    TwiceOversamplingFilters() = delete;
};

} // namespace NORVELL_VEXEL

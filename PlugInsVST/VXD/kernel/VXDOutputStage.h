#pragma once

#include <cmath>

#include "VXD/modules/runtime/EngineBlock.h"
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The last stage of the main pair: the smoothed master gain, then either the
    soft-clip limiter or a hard clamp, and the clip flag that lights the clip
    light. The gain of every frame is kept for the auxiliary outputs. */
class VXDOutputStage
{
public:
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr float gainSmoothing = 0.01f;
    /** The limiter starts reducing 12 dB below full scale. */
    static constexpr float limiterHeadroom = 12.0f;
    static constexpr float silentLevel = -140.0f;

    /** Master gain to 1, follower and limiter at rest, no clip. */
    void Reset() noexcept;

    /** One block of the main pair in place (32 frames): gain 2 g with g smoothed
        towards `masterLevel` per frame, then the limiter (`softClip`), which
        keeps the output below full scale, or the clamp to full scale. */
    void Process (float* left, float* right, float masterLevel, bool softClip) noexcept;

    /** The master gain of frame i of the last block (the auxiliary outputs use it). */
    float GetFrameGain (int frame) const noexcept { return frameGains[frame & (blockFrames - 1)]; }
    /** Whether every frame's gain of the last block is finite (a zero times each is then a zero). */
    bool AreFrameGainsFinite() const noexcept
    {
        for (const float g : frameGains)
            if (! std::isfinite (g))
                return false;
        return true;
    }
    /** Set when the level reached full scale in a block since the flag was last taken. */
    bool TakeClipFlag() noexcept;
    bool GetClipFlag() const noexcept { return clip; }

    float GetMasterGain() const noexcept { return gain; }
    float GetFollower() const noexcept { return follower; }
    float GetLimiterState() const noexcept { return limiter; }

private:
    /** Whether a silent block leaves the level follower (and the limiter) where they are. */
    bool FollowersAtRest (bool softClip) const noexcept;

    float gain = 1.0f;
    float follower = 0.0f;
    float limiter = 0.0f;
    bool clip = false;
    float frameGains[blockFrames] {};
};

} // namespace NORVELL_VEXEL

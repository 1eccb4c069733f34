#include "VXDOutputStage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <xmmintrin.h>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float softRise = 0.05f;
constexpr float softFall = 0.001f;
constexpr float clampFall = 0.005f;
constexpr float limiterAttack = 0.7f;
constexpr float limiterRelease = 0.05f;
constexpr float limiterKnee = 6.0f;

/** Every sample compares equal to 0, as a scalar test would (a NaN does not;
    under denormals-are-zero a denormal does): four to an instruction, with
    the running answer in a register. */
bool IsSilentBlock (const float* left, const float* right) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    __m128 sounding = zero;
    for (int i = 0; i < VXDOutputStage::blockFrames; i += 4)
        sounding = _mm_or_ps (sounding, _mm_or_ps (_mm_cmpneq_ps (_mm_loadu_ps (left + i), zero),
                                                   _mm_cmpneq_ps (_mm_loadu_ps (right + i), zero)));
    return _mm_movemask_ps (sounding) == 0;
}

float Decibels (float magnitude) noexcept
{
    return magnitude > 0.0f ? 20.0f * std::log10 (magnitude) : VXDOutputStage::silentLevel;
}

/** What the soft clip's limiter lets through above its ceiling of 6 dB below
    full scale (a sudden peak, before the follower has reached it) is bent
    towards full scale without reaching it: x / (1 + x) above the knee, which
    joins the straight line smoothly and stays below 1 for any level a mix
    can have, so a peak keeps its shape instead of a flat top. */
float BelowFullScale (float x) noexcept
{
    constexpr float knee = 0.5f;
    constexpr float below = 0.99999994f;   // the largest float under 1, for levels past any mix
    const float magnitude = std::fabs (x);
    if (! (magnitude > knee))
        return x;
    const float z = (magnitude - knee) / (1.0f - knee);
    const float bent = std::min (knee + (1.0f - knee) * z / (1.0f + z), below);
    return std::copysign (bent, x);
}
} // namespace

void VXDOutputStage::Reset() noexcept
{
    gain = 1.0f;
    follower = 0.0f;
    limiter = 0.0f;
    clip = false;
    std::fill (std::begin (frameGains), std::end (frameGains), 1.0f);
}

bool VXDOutputStage::FollowersAtRest (bool softClip) const noexcept
{
    // The level of a silent frame, one step of each follower: a follower that
    // this step leaves where it is stays there for every frame of the block.
    const float level = silentLevel;
    const float nextFollower = follower + (level - follower) * (level > follower ? softRise : (softClip ? softFall : clampFall));
    if (nextFollower != follower)
        return false;
    if (! softClip)
        return true;
    const float over = nextFollower + limiterHeadroom;
    const float target = over > 0.0f ? (1.0f - std::exp (-over / limiterKnee)) * limiterKnee - over : 0.0f;
    const float nextLimiter = limiter + (target - limiter) * (limiter > target ? limiterAttack : limiterRelease);
    // At or below 0 dB the reduction is finite, so silence times it stays silence.
    return nextLimiter == limiter && limiter <= 0.0f;
}

void VXDOutputStage::Process (float* left, float* right, float masterLevel, bool softClip) noexcept
{
    const bool silent = IsSilentBlock (left, right);
    if (silent)
    {
        // Nothing to glide over: the next sound starts at the level set, so a
        // level written before the first note is heard at once.
        gain = masterLevel;
        std::fill (std::begin (frameGains), std::end (frameGains), gain);
    }
    if (gain == masterLevel && std::isfinite (gain) && ! std::signbit (gain))
    {
        // The glide has arrived: each frame's step leaves the gain as it is.
        const float twice = 2.0f * gain;
        std::fill (std::begin (frameGains), std::end (frameGains), gain);
        for (int i = 0; i < blockFrames; ++i)
        {
            left[i] *= twice;
            right[i] *= twice;
        }
        // Zeros times a finite gain stay zeros, which the clamp and the soft
        // clip pass as they are; the followers only repeat themselves.
        if (silent && FollowersAtRest (softClip))
        {
            if (follower > 0.0f)
                clip = true;
            return;
        }
    }
    else
    {
        for (int i = 0; i < blockFrames; ++i)
        {
            gain += (masterLevel - gain) * gainSmoothing;
            frameGains[i] = gain;
            left[i] *= 2.0f * gain;
            right[i] *= 2.0f * gain;
        }
    }

    for (int i = 0; i < blockFrames; ++i)
    {
        float l = left[i];
        float r = right[i];
        if (softClip)
        {
            const float level = Decibels (std::sqrt (std::max (l * l, r * r)));
            follower += (level - follower) * (level > follower ? softRise : softFall);
            const float over = follower + limiterHeadroom;
            // Above the knee the reduction bends the level towards 6 dB below full
            // scale; below it the limiter lets go at its release speed.
            const float target = over > 0.0f ? (1.0f - std::exp (-over / limiterKnee)) * limiterKnee - over : 0.0f;
            limiter += (target - limiter) * (limiter > target ? limiterAttack : limiterRelease);
            const float reduction = std::pow (10.0f, limiter * 0.05f);
            l = BelowFullScale (l * reduction);
            r = BelowFullScale (r * reduction);
        }
        else
        {
            const float level = Decibels (std::max (std::fabs (l), std::fabs (r)));
            follower += (level - follower) * (level > follower ? softRise : clampFall);
        }
        if (follower > 0.0f)
            clip = true;
        // Without the soft clip this is the clamp; with it nothing reaches it.
        left[i] = std::clamp (l, -1.0f, 1.0f);
        right[i] = std::clamp (r, -1.0f, 1.0f);
    }
}

bool VXDOutputStage::TakeClipFlag() noexcept
{
    const bool was = clip;
    clip = false;
    return was;
}

} // namespace NORVELL_VEXEL

#include "VXD/kernel/VXDOutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
constexpr float unityMaster = 0.5f;   // the stage's gain is twice the master level

struct Rendered
{
    std::vector<float> in;
    std::vector<float> out;
};

/** A settled stage, then `blocks` blocks of a 100 Hz sine (or square) of `amplitude` on both channels. */
Rendered Render (bool softClip, float amplitude, bool square, int blocks = 200)
{
    VXDOutputStage stage;
    stage.Reset();
    float left[VXDOutputStage::blockFrames];
    float right[VXDOutputStage::blockFrames];
    for (int b = 0; b < 100; ++b)
    {
        std::fill (std::begin (left), std::end (left), 0.0f);
        std::fill (std::begin (right), std::end (right), 0.0f);
        stage.Process (left, right, unityMaster, softClip);
    }
    Rendered r;
    int n = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < VXDOutputStage::blockFrames; ++i, ++n)
        {
            const float s = std::sin (6.2831853f * 100.0f * (float) n / 44100.0f);
            left[i] = right[i] = amplitude * (square ? (s >= 0.0f ? 1.0f : -1.0f) : s);
            r.in.push_back (left[i]);
        }
        stage.Process (left, right, unityMaster, softClip);
        for (int i = 0; i < VXDOutputStage::blockFrames; ++i)
        {
            EXPECT_EQ (left[i], right[i]);
            r.out.push_back (left[i]);
        }
    }
    return r;
}
} // namespace

TEST (VXDOutputStageTest, TheSoftClipKeepsEveryFrameBelowFullScaleWithoutFlatTops)
{
    // A sudden loud sound reaches the stage before its follower does; the frames the limiter
    // has not yet caught are bent below full scale, each keeping its own value.
    struct Case
    {
        const char* what;
        float amplitude;
        bool square;
    };
    const Case cases[] = {
        { "a sine 30 dB over full scale", 31.6f, false },
        { "a sine 12 dB over", 3.98f, false },
        { "a sine at full scale", 1.0f, false },
        { "a square at full scale", 1.0f, true },
        { "a square 30 dB over", 31.6f, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Rendered r = Render (true, c.amplitude, c.square);
        float peak = 0.0f;
        int flat = 0;
        for (size_t i = 0; i < r.out.size(); ++i)
        {
            peak = std::max (peak, std::fabs (r.out[i]));
            // A flat top is a run of frames held at one value. Two frames either side of a
            // crest, or one frame where the limiter's fall meets the rise, may round alike.
            if (i > 1 && std::fabs (r.out[i]) > 0.5f && r.out[i] == r.out[i - 1] && r.out[i] == r.out[i - 2]
                && r.in[i] != r.in[i - 1])
                ++flat;
        }
        EXPECT_LT (peak, 1.0f);
        EXPECT_GT (peak, 0.4f) << "still loud";
        EXPECT_EQ (flat, 0) << "frames of different level that leave at one value";
    }
}

TEST (VXDOutputStageTest, QuietSoundPassesTheSoftClipUnchangedAndTheClampStopsAtFullScale)
{
    const Rendered quiet = Render (true, 0.1f, false);
    for (size_t i = 0; i < quiet.out.size(); ++i)
        ASSERT_NEAR (quiet.out[i], quiet.in[i], 1e-6f) << "frame " << i;

    const Rendered clamped = Render (false, 31.6f, false);
    float peak = 0.0f;
    for (float v : clamped.out)
        peak = std::max (peak, std::fabs (v));
    EXPECT_EQ (peak, 1.0f) << "without the soft clip, loud frames are clamped at full scale";
}

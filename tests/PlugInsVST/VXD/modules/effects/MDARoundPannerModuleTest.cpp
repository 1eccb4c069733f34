/*
 * Checks a panner whose stereo position is a phase that either stands still or turns. A constant
 * input makes the output equal to the pan law itself, so single samples can be compared with sines
 * worked out by hand. Set changes the words of a running module without another Init, and the
 * following block has to pick the change up.
 */
#include "EffectTestRig.h"

#include "VXD/modules/effects/MDARoundPannerModule.h"
#include "VXD/modules/effects/MDARoundPannerWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::EffectRig;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

struct Panner : EffectRig<MDARoundPannerState>
{
    Panner (float pan, float motion) : EffectRig (MDARoundPannerModule::kind)
    {
        Set (pan, motion);
        Init();
    }
    void Set (float pan, float motion)
    {
        Values().SetFloat (MDARoundPannerWords::pan, pan);
        Values().SetFloat (MDARoundPannerWords::motion, motion);
    }
    void Constant (float value, int blocks = 1)
    {
        for (int b = 0; b < blocks; ++b)
        {
            float l[frames], r[frames];
            std::fill (l, l + frames, value);
            std::fill (r, r + frames, value);
            Run (l, r);
        }
    }
};
} // namespace

TEST (MDARoundPannerModule, MotionInsideTheMiddleHoldsThePanStill)
{
    // The law at phase p: left -sin (p/2 - pi/4), right sin (p/2 + pi/4), of the mono mean.
    struct Case { float pan, motion, left, right; };
    // Pan 0.75 is phase pi/2: left is -sin (0) = 0 and right is sin (pi/2) = 1. Motions 0.45 and
    // 0.55 probe the edges of the still zone.
    for (const Case k : { Case { 0.5f, 0.45f, 0.70711f, 0.70711f }, Case { 0.5f, 0.5f, 0.70711f, 0.70711f },
                          Case { 0.5f, 0.55f, 0.70711f, 0.70711f }, Case { 0.75f, 0.5f, 0.0f, 1.0f },
                          Case { 0.25f, 0.5f, 1.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "pan " << k.pan << " motion " << k.motion);
        Panner panner (k.pan, k.motion);
        panner.Constant (0.5f, 50);
        EXPECT_EQ (panner.state.step, 0.0f);
        EXPECT_NEAR (panner.outLeft.values[31], 0.5f * k.left, 1e-4f);
        EXPECT_NEAR (panner.outRight.values[31], 0.5f * k.right, 1e-4f);
    }
}

TEST (MDARoundPannerModule, MotionTurnsThePhaseAndAChangeRestartsIt)
{
    constexpr float rate = 44100.0f;
    Panner panner (0.5f, 1.0f);
    panner.Constant (0.5f, 10);
    // 0.45 x 20 / rate radians a sample, either way.
    EXPECT_NEAR (panner.state.phase, 320.0f * 0.45f * 20.0f / rate, 1e-4f);

    // Changing the pan or the motion restarts the phase at (pan - 0.5) x 2 pi.
    panner.Set (0.75f, 1.0f);
    panner.Constant (0.5f);
    EXPECT_NEAR (panner.state.phase, 3.14159265f / 2.0f + 32.0f * 0.45f * 20.0f / rate, 1e-4f);
    EXPECT_NEAR (panner.outLeft.values[0], 0.0f, 1e-4f) << "the first sample is at the new pan";
    // Only the motion changes here, yet the phase must go back to pi/2 before it turns the other
    // way.
    panner.Set (0.75f, 0.0f);
    panner.Constant (0.5f);
    EXPECT_NEAR (panner.state.phase, 3.14159265f / 2.0f - 32.0f * 0.45f * 20.0f / rate, 1e-4f);

    // The phase is kept within one wrap of 0 to 4 pi.
    Panner circling (0.0f, 0.0f);
    // 640000 samples turn the phase by about 131 radians, some ten spans of 4 pi, so it has to
    // wrap repeatedly. The span is 4 pi rather than 2 pi because the law halves the phase.
    circling.Constant (0.1f, 20000);
    EXPECT_GE (circling.state.phase, 0.0f);
    EXPECT_LE (circling.state.phase, MDARoundPannerModule::phaseSpan);
}

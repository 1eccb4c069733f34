// The flanger, dub delay, detune and rotary speaker: where their delays land,
// the dub delay's limiter and its memory, the detune's window and pitch, the
// rotary speaker's moving stereo image.

#include "EffectRig.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "EffectSignals.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/MDADetuneModule.h"
#include "VXD/modules/effects/MDADetuneWords.h"
#include "VXD/modules/effects/MDADubDelayModule.h"
#include "VXD/modules/effects/MDADubDelayWords.h"
#include "VXD/modules/effects/MDAFlangerModule.h"
#include "VXD/modules/effects/MDAFlangerWords.h"
#include "VXD/modules/effects/MDALeslieModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = EngineBlock::frames;

// Compares magnitudes, so an inverted echo counts as well. The index is counted from the start of
// x, even when the search begins at `from`, and the first of equal peaks wins.
int LoudestAt (const std::vector<float>& x, size_t from = 0)
{
    return (int) (std::max_element (x.begin() + (long) from, x.end(),
                                    [] (float a, float b) { return std::fabs (a) < std::fabs (b); })
                  - x.begin());
}
} // namespace

//==============================================================================
TEST (MDAFlangerModule, BelowTheSlowestRateItHoldsItsDelayAtItsDeepest)
{
    // Rate below 0.01: no sweep, D = dem + dep = 2000 depth^2 samples; feedback
    // 0.5 feeds nothing back; the output is the delayed input, inverted.
    struct Case { float depth; int want; };
    // Worked from the law: 2000 x 0.5^2 = 500, 2000 x 0.25^2 = 125 and 2000 x 1 = 2000.
    for (const Case c : { Case { 0.5f, 500 }, Case { 0.25f, 125 }, Case { 1.0f, 2000 } })
    {
        SCOPED_TRACE (c.depth);
        EffectRig<MDAFlangerState> rig (ModuleKinds::mdaFlanger, returnChannel);
        ModuleStateWords v = rig.Values();
        v.SetFloat (MDAFlangerWords::rate, 0.005f);
        v.SetFloat (MDAFlangerWords::depth, c.depth);
        v.SetFloat (MDAFlangerWords::feedback, 0.5f);
        v.SetFloat (MDAFlangerWords::delay, 0.3f);
        ASSERT_EQ (rig.Init(), 0);
        // Long enough for the deepest delay, 2000 samples, to come out before the signal ends.
        const int length = 2048 + 2 * frames;
        const std::vector<float> out = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, 0.5f));
        // The position of the peak is read directly as the delay in samples.
        const int at = LoudestAt (out);
        EXPECT_NEAR (at, c.want, 1);
        EXPECT_NEAR (out[(size_t) at], -0.5f, 0.01f);
        // Outside the peak and its neighbours almost nothing may remain. A dry impulse at the
        // start or a repeat from feedback would show up here, against an echo energy of about
        // 0.25.
        EXPECT_LT (SignalEnergy (out, 0, (size_t) at - 1) + SignalEnergy (out, (size_t) at + 2), 1e-10);
    }
}

TEST (MDAFlangerModule, ItsSweepAndFullFeedbackStayFinite)
{
    // Rate, depth and feedback all stand at 1 for a second of noise, the setting where a growing
    // feedback loop or a read outside the delay's range would most likely spoil the output.
    EffectRig<MDAFlangerState> rig (ModuleKinds::mdaFlanger, 0);
    ModuleStateWords v = rig.Values();
    v.SetFloat (MDAFlangerWords::rate, 1.0f);
    v.SetFloat (MDAFlangerWords::depth, 1.0f);
    v.SetFloat (MDAFlangerWords::feedback, 1.0f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> noise = NoiseSignal (44100);
    const std::vector<float> out = rig.RunSignal (noise, noise);
    EXPECT_TRUE (AllFinite (out));
}

//==============================================================================
namespace
{
// Must run before Init. It leaves only the time and the feedback to the caller: LFO depth 0 keeps
// the delay from swaying, so an echo lands on a predictable sample, and mix 1 removes the dry
// signal.
void MakeDubDelay (EffectRig<MDADubDelayState>& rig, float seconds, float feedback)
{
    ModuleStateWords v = rig.Values();
    v.SetFloat (MDADubDelayWords::outGain, 1.0f);
    v.SetFloat (MDADubDelayWords::delayTime, seconds);
    v.SetFloat (MDADubDelayWords::feedback, feedback);
    v.SetFloat (MDADubDelayWords::toneCoefficient, 0.0f);
    v.SetFloat (MDADubDelayWords::lfoDepth, 0.0f);
    v.SetFloat (MDADubDelayWords::dryWet, 1.0f);
    v.SetFloat (MDADubDelayWords::feedbackLimit, 0.9997f);
    v.SetFloat (MDADubDelayWords::toneLow, 1.0f);
    v.SetFloat (MDADubDelayWords::toneHigh, 0.0f);
}
} // namespace

TEST (MDADubDelayModule, OnceItsDelayHasGlidedInItEchoesAtItsTime)
{
    // Its delay glides from 0 to the set share of a second: after six seconds
    // an impulse comes back 0.1 s later, wet only at mix 1.
    EffectRig<MDADubDelayState> rig (ModuleKinds::mdaDubDelay, returnChannel);
    MakeDubDelay (rig, 0.1f, 0.0f);
    ASSERT_EQ (rig.Init(), 0);
    // The silence lets the delay finish its glide without leaving anything audible in the buffer.
    // The next run uses the same rig without another Init, so it starts with the settled delay.
    const std::vector<float> silence ((size_t) 44100 * 6, 0.0f);
    rig.RunSignal (silence, silence);
    // 0.1 s at 44100 Hz is 4410 samples.
    EXPECT_NEAR (rig.state->delay, 4410.0, 0.5);
    // A quarter of a second, rounded down to whole blocks, leaves ample room for the echo at 4410.
    const int length = 44100 / 4 / frames * frames;
    const std::vector<float> out = rig.RunSignal (ImpulseSignal (length, 0.5f), ImpulseSignal (length, 0.5f));
    EXPECT_EQ (LoudestAt (out), 4410);
    EXPECT_GT (PeakOf (out), 0.2f);
}

TEST (MDADubDelayModule, ItsLimiterKeepsFullFeedbackOnLoudInputBounded)
{
    EffectRig<MDADubDelayState> rig (ModuleKinds::mdaDubDelay, 0);
    // Feedback 1.2 would make a signal grow by a fifth on each trip through the 441-sample delay.
    // Two seconds hold about 200 such trips, so without the limiter the level would explode.
    MakeDubDelay (rig, 0.01f, 1.2f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> noise = NoiseSignal (44100 * 2, 3, 4.0f);
    const std::vector<float> out = rig.RunSignal (noise, noise);
    EXPECT_TRUE (AllFinite (out));
    // Each written sample is divided down to the envelope: the wet part never
    // runs away (at mix 1 the dry part is 0).
    EXPECT_LE (PeakOf (out, 4410), 1.01f);
    // The lower bound matters too: a limiter that simply muted the loop would pass the upper one.
    EXPECT_GT (PeakOf (out, 4410), 0.5f);
}

TEST (MDADubDelayModule, RefusedItsBufferItPassesItsInputThroughAndReleaseGivesItBack)
{
    EffectRig<MDADubDelayState> rig (ModuleKinds::mdaDubDelay, 12);
    EngineBlockAllocator& blocks = *rig.globals->blockAllocator;
    // Leaves 100 blocks free, which has to be fewer than the delay buffer needs, or the Init below
    // would not be refused.
    const int64_t hogBlocks = blocks.GetFreeBlockCount() - 100;
    void* hog = blocks.Allocate (hogBlocks * EngineBlockAllocator::blockWords);
    ASSERT_NE (hog, nullptr);
    EXPECT_EQ (rig.Init(), -1);
    const std::vector<float> in = SineSignal (frames, 300.0, 44100.0);
    rig.Run (in.data(), in.data());
    // Exact equality: without a buffer the input must come through with no gain, mix or delay
    // applied.
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ (rig.outLeft.values[i], in[(size_t) i]);
    // The size handed back matches the size allocated, and the free count taken next is the
    // baseline for the checks that follow.
    blocks.Free (hog, hogBlocks * EngineBlockAllocator::blockWords);

    const int freeAll = blocks.GetFreeBlockCount();
    // Rounds up, since a buffer that runs even one float past a block boundary occupies another
    // whole block.
    const int bufferBlocks = (MDADubDelayModule::bufferFloats + EngineBlockAllocator::blockWords - 1) / EngineBlockAllocator::blockWords;
    // The earlier refusal must not be final: the same state can be initialised again once there is
    // room.
    EXPECT_EQ (rig.Init(), 0);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeAll - bufferBlocks);
    // No release comes between the two calls. If Init forgot the buffer it already held, the free
    // count would drop by twice bufferBlocks.
    EXPECT_EQ (rig.Init(), 0) << "a second Init gives the first buffer back";
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeAll - bufferBlocks);
    ModuleRelease (*rig.state);
    EXPECT_EQ (blocks.GetFreeBlockCount(), freeAll);
}

//==============================================================================
TEST (MDADetuneModule, ItRebuildsItsWindowOnlyWhenTheLatencyChanges)
{
    EffectRig<MDADetuneState> rig (ModuleKinds::mdaDetune, 0);
    ModuleStateWords v = rig.Values();
    v.SetFloat (MDADetuneWords::latency, 0.5f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> in = SineSignal (frames, 440.0, 44100.0);
    rig.Run (in.data(), in.data());
    // 4.9 x 0.5 = 2.45 truncates to 2, so the window is 1 << 10 = 1024 samples long.
    EXPECT_EQ (rig.state->windowLength, 1 << (8 + (int) (4.9f * 0.5f)));
    // Marked: a rebuild would overwrite it.
    rig.state->window[1] = 7.0f;
    // Runs with the latency unchanged. A rebuilt Hann window of this length would hold about
    // 0.00001 at index 1, so a surviving 7 can't be mistaken for a fresh value.
    rig.Run (in.data(), in.data());
    EXPECT_EQ (rig.state->window[1], 7.0f);
    // The exponent is truncated: latency 1 gives 8 + 4 and 0.9 gives 8 + int (4.41), so both reach
    // 4096, while 0 gives 256. The word is changed without another Init, so the running module
    // must notice it by itself.
    for (const auto& [latency, length] : { std::pair { 0.0f, 256 }, std::pair { 1.0f, 4096 }, std::pair { 0.9f, 4096 } })
    {
        v.SetFloat (MDADetuneWords::latency, latency);
        rig.Run (in.data(), in.data());
        EXPECT_EQ (rig.state->windowLength, length) << latency;
        EXPECT_FLOAT_EQ (rig.state->window[(size_t) length / 2], 1.0f) << "the Hann window's middle";
        EXPECT_FLOAT_EQ (rig.state->window[0], 0.0f);
    }
}

TEST (MDADetuneModule, ItsTwoSidesArePitchedEachWayAroundTheInput)
{
    // Ratio r: the left side plays at 1/r, the right at r; at mix 1 there is no
    // dry signal. A 1000 Hz sine comes out mostly at 1000/r and 1000 r.
    const float r = 1.06f;
    EffectRig<MDADetuneState> rig (ModuleKinds::mdaDetune, returnChannel);
    ModuleStateWords v = rig.Values();
    v.SetFloat (MDADetuneWords::detuneRatio, r);
    v.SetFloat (MDADetuneWords::mix, 1.0f);
    v.SetFloat (MDADetuneWords::output, 1.0f);
    v.SetFloat (MDADetuneWords::latency, 0.5f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> in = SineSignal (44100, 1000.0, 44100.0);
    std::vector<float> right;
    const std::vector<float> left = rig.RunSignal (in, in, &right);
    EXPECT_TRUE (AllFinite (left) && AllFinite (right));
    // With r = 1.06 the left side should sit near 943 Hz and the right near 1060 Hz. Each must be
    // four times as strong there as at the input's 1000 Hz, which fails if dry signal leaks
    // through. The first 4410 samples are left out as the start-up.
    EXPECT_GT (SineGainAt (left, 1000.0 / r, 44100.0, 0.5f, 4410), 4.0 * SineGainAt (left, 1000.0, 44100.0, 0.5f, 4410));
    EXPECT_GT (SineGainAt (right, 1000.0 * r, 44100.0, 0.5f, 4410), 4.0 * SineGainAt (right, 1000.0, 44100.0, 0.5f, 4410));
}

//==============================================================================
TEST (MDALeslieModule, ItsRotorsMoveTheSoundBetweenTheSidesAndStayFinite)
{
    EffectRig<MDALeslieState> rig (ModuleKinds::mdaLeslie, masterChannel);
    ASSERT_EQ (rig.Init(), 0);
    // Checked before a block runs, because the phase moves on as soon as the rotors turn.
    EXPECT_EQ (rig.state->hornPhase, MDALeslieState::hornStartPhase);
    const std::vector<float> in = SineSignal (44100 * 2, 2000.0, 44100.0);
    std::vector<float> right;
    const std::vector<float> left = rig.RunSignal (in, in, &right);
    EXPECT_TRUE (AllFinite (left) && AllFinite (right));
    EXPECT_GT (SignalEnergy (left, 44100), 10.0);
    // The horn's image swings: the balance between the sides moves over time.
    double lowest = 1e9, highest = -1e9;
    // Cuts the second half into twenty windows of 0.05 s. The first second is skipped so that the
    // start-up does not count as movement.
    for (size_t at = 44100; at + 2205 <= left.size(); at += 2205)
    {
        const double balance = SignalEnergy (left, at, at + 2205) - SignalEnergy (right, at, at + 2205);
        lowest = std::min (lowest, balance);
        highest = std::max (highest, balance);
    }
    // A negative balance means the right side was louder and a positive one the left. Both must
    // occur, so a fixed image, even one off centre, fails.
    EXPECT_LT (lowest, 0.0);
    EXPECT_GT (highest, 0.0);
    // The noise continues on the same rig, with the rotors and filters as the sine left them.
    const std::vector<float> noise = NoiseSignal (44100);
    EXPECT_TRUE (AllFinite (rig.RunSignal (noise, noise)));
}

// The beat repeater driven by a scripted transport: slices start on the
// grid and repeat the captured bar, which stays frozen while the repeater is
// active; the enable ramp; the stretch slowing to a standstill; quantising a
// silent capture; rates above 96 kHz.

#include "EffectRig.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "EffectSignals.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/global/BeatRepeaterWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = EngineBlock::frames;

/** The repeater as the kernel runs it on the master pair: a transport whose
    running position advances with every block at a fixed tempo. */
class RepeaterDriver
{
public:
    explicit RepeaterDriver (double sampleRate = 44100.0, float beatsPerMinute = 120.0f)
        : rig (ModuleKinds::beatRepeater, ownRecord, sampleRate), rate (sampleRate), tempo (beatsPerMinute)
    {
        rig.globals->tempo = tempo;
        Set (-1, -1, true);  // as the kernel starts it
        EXPECT_EQ (rig.Init(), 0);
    }

    void Set (int action, int effect, bool bypass)
    {
        ModuleStateWords v = rig.Values();
        v.SetInt (BeatRepeaterWords::actionNumber, action);
        v.SetInt (BeatRepeaterWords::effectNumber, effect);
        v.SetInt (BeatRepeaterWords::bypass, bypass ? 1 : 0);
    }

    /** Runs `blocks` blocks of `signal` (sample n of the run -> value) and keeps the left output. */
    void Run (int blocks, const std::function<float (int64_t)>& signal)
    {
        for (int b = 0; b < blocks; ++b)
        {
            // The position of the block's first sample, computed afresh (no drift).
            *rig.globals->GetRunningPosition() = (double) sample * tempo / (60.0 * rate);
            float in[frames];
            for (int i = 0; i < frames; ++i)
                in[i] = signal (sample + i);
            rig.Run (in, in);
            out.insert (out.end(), rig.outLeft.values, rig.outLeft.values + frames);
            sample += frames;
        }
    }

    int BlocksUntil (int64_t n) const { return (int) ((n - sample + frames - 1) / frames); }

    EffectRig<BeatRepeaterState> rig;
    double rate;
    float tempo;
    int64_t sample = 0;
    std::vector<float> out;
};

constexpr int64_t bar = 88200;  // 120 BPM at 44.1 kHz
constexpr double sixtyFourth = bar / 64.0;

/** Before the third bar each sample says where in its bar it lies (positive);
    from the third bar on the signal is negative. */
float BarRamp (int64_t n)
{
    const float place = 0.25f + 0.5f * (float) (n % bar) / (float) bar;
    return n < 3 * bar ? place : -place;
}

int64_t DecodePlace (float value) { return std::llround ((value - 0.25) / 0.5 * (double) bar); }
} // namespace

TEST (BeatRepeaterModule, SlicesStartOnTheGridAndRepeatTheFrozenBar)
{
    RepeaterDriver driver;
    driver.Run (driver.BlocksUntil (2 * bar + 5000), BarRamp);  // bypassed: it only records
    for (size_t n = 0; n < driver.out.size(); ++n)
        ASSERT_EQ (driver.out[n], BarRamp ((int64_t) n)) << n;

    // One-beat repeats (effect group 2, action 0) for three and a half bars,
    // while the input turns negative from the third bar on.
    const int64_t enabled = driver.sample;
    driver.Set (0, 0, false);
    driver.Run (driver.BlocksUntil (6 * bar + 40000), BarRamp);

    // Each repeated sample is the capture's sample at (sample - slice start):
    // every slice plays the bar's first beat from its start. (Samples in the
    // enable ramp and the fades at the slices' edges decode to no start that
    // lasts.)
    std::map<int64_t, int> startCounts;
    bool negative = false;
    for (int64_t n = enabled; n < (int64_t) driver.out.size(); ++n)
    {
        const float v = driver.out[(size_t) n];
        negative = negative || v < 0.0f;
        ++startCounts[n - DecodePlace (v)];
    }
    std::set<int64_t> starts;
    for (const auto& [start, count] : startCounts)
        if (count > 1000)
        {
            starts.insert (start);
            if (start + bar / 4 < (int64_t) driver.out.size())
            {
                EXPECT_GT (count, bar / 4 - 500) << "a whole beat from slice " << start;
            }
        }
    EXPECT_FALSE (negative) << "the captured bar holds what came before the repeater was enabled";
    ASSERT_GE (starts.size(), 10u);
    int64_t previous = -1;
    for (const int64_t start : starts)
    {
        // On a 64th of the bar (the first sample at or after it) ...
        const double grid = std::ceil (std::round ((double) start / sixtyFourth) * sixtyFourth);
        EXPECT_NEAR ((double) start, grid, 1.0) << start;
        // ... one beat after the previous slice.
        if (previous >= 0)
        {
            EXPECT_NEAR ((double) (start - previous), bar / 4.0, 1.0) << start;
        }
        previous = start;
    }
    EXPECT_GE (*starts.begin(), enabled);
    EXPECT_LT (*starts.begin(), enabled + (int64_t) sixtyFourth + 2) << "the first slice starts at the next 64th";

    // Bypassed again: the ramp runs out, then the output is the input.
    driver.Set (0, 0, true);
    const size_t bypassedAt = driver.out.size();
    driver.Run (40, BarRamp);
    for (size_t n = bypassedAt + 600; n < driver.out.size(); ++n)
        ASSERT_EQ (driver.out[n], BarRamp ((int64_t) n)) << n;
}

TEST (BeatRepeaterModule, TheEnableRampLastsFiveHundredSamplesAt44k1AndScalesWithTheRate)
{
    struct Case { double rate; int effect; int ramp; };
    const Case cases[] { { 44100.0, 0, 500 }, { 96000.0, 0, 1088 }, { 48000.0, BeatRepeaterModule::softBit, 96000 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.rate);
        RepeaterDriver driver (c.rate);
        driver.Run (100, [] (int64_t) { return 0.3f; });
        driver.Set (-1, c.effect, false);  // no action: it only records, but the ramp runs
        driver.Run (1, [] (int64_t) { return 0.3f; });
        EXPECT_EQ (driver.rig.state->rampLength, c.ramp);
        EXPECT_EQ (driver.rig.state->rampCounter, frames);
        driver.Run (c.ramp / frames + 2, [] (int64_t) { return 0.3f; });
        EXPECT_EQ (driver.rig.state->rampCounter, c.ramp);
    }
}

TEST (BeatRepeaterModule, AStretchSlowsToAStandstillAndFallsSilent)
{
    RepeaterDriver driver;
    const auto tone = [] (int64_t n) { return 0.5f * (float) std::sin (0.05 * (double) n); };
    driver.Run (driver.BlocksUntil (bar + 1000), tone);
    driver.Set (2, BeatRepeaterModule::stretchBit, false);  // group 1, length 16, stretched
    const size_t enabled = driver.out.size();
    driver.Run (driver.BlocksUntil (3 * bar), tone);
    EXPECT_GT (PeakOf (driver.out, enabled + 1000, enabled + 20000), 0.1f) << "it plays at first";
    EXPECT_EQ (driver.rig.state->rate, 0.0f);
    EXPECT_EQ (PeakOf (driver.out, driver.out.size() - 4000), 0.0f) << "standing still it is silent";
}

TEST (BeatRepeaterModule, QuantisingASilentCaptureStaysFinite)
{
    // The bits effects divide by the capture's peak, which is 0 after silence.
    for (int action = 0; action < 6; ++action)
    {
        SCOPED_TRACE (action);
        RepeaterDriver driver;
        driver.Run (driver.BlocksUntil (bar + 3000), [] (int64_t) { return 0.0f; });
        driver.Set (action, 32, false);  // group 5: 4 to 128 levels
        const std::vector<float> noise = NoiseSignal ((int) bar);
        driver.Run (driver.BlocksUntil (2 * bar), [&] (int64_t n) { return noise[(size_t) (n % bar)]; });
        EXPECT_TRUE (AllFinite (driver.out));
    }
}

TEST (BeatRepeaterModule, ABarAtTheSlowestTempoFitsAtEveryRate)
{
    // At 40 BPM a bar is six seconds: above 96 kHz the capture holds it at a
    // coarser grain, and repeats stay inside its buffers.
    for (const double rate : { 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        RepeaterDriver driver (rate, 40.0f);
        EXPECT_GE (driver.rig.state->capture.GetCapacity(), (int) (rate * 6.0));
        const int64_t slowBar = (int64_t) (rate * 6.0);
        const auto tone = [] (int64_t n) { return 0.4f * (float) std::sin (0.01 * (double) n); };
        driver.Run (driver.BlocksUntil (slowBar + slowBar / 3), tone);
        driver.Set (0, 1, false);  // a whole bar, stretched: reads across all of it
        driver.Run (driver.BlocksUntil (2 * slowBar), tone);
        EXPECT_TRUE (AllFinite (driver.out));
        EXPECT_GT (PeakOf (driver.out, driver.out.size() - (size_t) slowBar / 2), 0.05f);
    }
}

TEST (BeatRepeaterModule, AStoppedTransportPassesItsInputAndKeepsToTheBeatItStandsIn)
{
    // Blocks of a transport standing still, at each place more than once (the
    // first block at a place moved there): the output is the input, nothing is
    // recorded, and the beat follows the crossings of the places it stands at
    // (standing on the bar line, its block crosses into beat 0).
    struct Case { double position; int beat; };
    RepeaterDriver driver;
    int64_t n = 0;
    for (const Case c : { Case { 2.5, 2 }, Case { 2.5, 2 }, Case { 4.0 - 0.0005, 0 }, Case { 1.5, 1 }, Case { 5.25, 1 } })
    {
        SCOPED_TRACE (c.position);
        *driver.rig.globals->GetRunningPosition() = c.position;
        int recorded = -1;
        for (int block = 0; block < 4; ++block)
        {
            float in[frames];
            for (int i = 0; i < frames; ++i, ++n)
                in[i] = BarRamp (n);
            driver.rig.Run (in, in);
            ASSERT_EQ (std::memcmp (driver.rig.outLeft.values, in, sizeof (in)), 0) << "block " << block;
            ASSERT_EQ (std::memcmp (driver.rig.outRight.values, in, sizeof (in)), 0) << "block " << block;
            EXPECT_EQ (driver.rig.state->beat, c.beat) << "block " << block;
            if (block == 0)
                recorded = driver.rig.state->writePosition;
            EXPECT_EQ (driver.rig.state->writePosition, recorded) << "nothing recorded while it stands";
        }
    }
}

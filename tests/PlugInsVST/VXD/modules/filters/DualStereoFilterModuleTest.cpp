/*
 * Runs the two-unit stereo ladder filter block by block and checks its response, the independence
 * of its units, its bounds, its rest on silence and its batched form. Settings go as raw record
 * columns through the handlers into words, Block builds the input lanes and processes them, and
 * results are read back from the output lanes in the state. Init follows the first settings, since
 * it starts the smoothed cutoff and the resonance at their targets. Several tests compare two rigs
 * to the bit, so both must go through matching sequences of blocks.
 */
#include "LadderFilterRig.h"

#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/filters/DualStereoFilterWords.h"
#include "VXD/modules/filters/LadderTapTable.h"

#include "platform/win/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = DualStereoFilterInput::frameCount;

// Record columns of each unit (as the handlers number them).
constexpr int firstUnitColumn[2] { 7, 14 };
// Offsets from a unit's first column: the resonance of the second unit is column 14 + 1 = 15.
enum UnitColumn { frequencyColumn = 0, resonanceColumn, typeColumn, driveColumn, bypassColumn };

// Maps 0 to 1 onto 0 to 16256 and truncates: 0.5 gives 8128, and 0.4 gives 6502 where the exact
// product is 6502.4.
int Raw (float x) { return (int) (x * 16256.0f); }

struct DualRig : ModuleRig<DualStereoFilterState>
{
    DualStereoFilterInput input;

    explicit DualRig (double rate = 44100.0) : ModuleRig (DualStereoFilterModule::kind, rate) {}

    // The type is written as a plain choice number, unscaled, unlike the two knobs; the handlers
    // turn it into a ladder type.
    void SetUnit (int unit, float frequency, float resonance, int typeChoice)
    {
        Set (firstUnitColumn[unit] + frequencyColumn, Raw (frequency));
        Set (firstUnitColumn[unit] + resonanceColumn, Raw (resonance));
        Set (firstUnitColumn[unit] + typeColumn, typeChoice);
    }

    /** One block with `left` and `right` on the unit's lanes and `other` on both lanes of the other unit. */
    void Block (int unit, const float* left, const float* right, const float* other = nullptr)
    {
        // Add sums into the lanes, so leaving out Clear would mix the previous block into this
        // one. Null `left` and `right` are the callers' way to feed silence.
        input.Clear();
        input.Add (unit, left, right);
        if (other != nullptr)
            input.Add (1 - unit, other, other);
        DualStereoFilterModule::ProcessBlock (state, input);
    }
};

// Gain of one unit for a steady sine, the other unit left without input. Each call makes a new
// rig, so no ringing from an earlier frequency enters the measurement. Only the right lane is
// read, both being fed alike.
double DualGainDb (double hz, int unit, float frequency, float resonance, int typeChoice)
{
    DualRig rig;
    rig.SetUnit (unit, frequency, resonance, typeChoice);
    rig.Init();
    return SteadyGainDb (hz, 44100.0, [&] (const float* in, float* out) {
        rig.Block (unit, in, in);
        // Copied out at once, because the next block overwrites the lanes this pointer leads to.
        std::memcpy (out, DualStereoFilterModule::GetUnitBuffers (rig.state, unit).right, frames * sizeof (float));
    });
}
} // namespace

TEST (DualStereoFilterModule, EachUnitCutsAtItsOwnCutoffWithoutHalving)
{
    // Unit 1 at 917 Hz, unit 2 at 4 kHz; no dry path and no halving, so the passband is unity.
    struct Case { int unit; float frequency; double cutoff; };
    for (const Case& c : { Case { 0, 0.5f, 917.0 }, Case { 1, 0.7f, 4000.0 } })
    {
        SCOPED_TRACE (testing::Message() << "unit " << c.unit);
        const double passband = DualGainDb (c.cutoff / 16.0, c.unit, c.frequency, 0.0f, 0);
        EXPECT_NEAR (passband, 0.0, 1.0);
        const double atCutoff = DualGainDb (c.cutoff, c.unit, c.frequency, 0.0f, 0) - passband;
        EXPECT_GT (atCutoff, -9.0);
        EXPECT_LT (atCutoff, -3.0);
        // Two octaves above the cutoff at least 20 dB must be gone, relative to the passband. The
        // high-pass check after it mirrors this two octaves under the cutoff, as an absolute
        // level.
        EXPECT_LT (DualGainDb (c.cutoff * 4.0, c.unit, c.frequency, 0.0f, 0) - passband, -20.0);
        EXPECT_LT (DualGainDb (c.cutoff / 4.0, c.unit, c.frequency, 0.0f, 2), -20.0) << "the high-pass choice";
    }

    // The second unit at 0.5 peaks at the 917 Hz of the first, so both follow the same knob law.
    const double passband = DualGainDb (917.0 / 16.0, 1, 0.5f, 1.0f, 0);
    const double peak = DualGainDb (917.0, 1, 0.5f, 1.0f, 0);
    EXPECT_GT (peak - passband, 15.0) << "resonance peaks at the cutoff";
    EXPECT_GT (peak - DualGainDb (917.0 / 2.0, 1, 0.5f, 1.0f, 0), 10.0);
    EXPECT_GT (peak - DualGainDb (917.0 * 2.0, 1, 0.5f, 1.0f, 0), 10.0);
}

TEST (DualStereoFilterModule, TheTwoUnitsAreIndependent)
{
    // Unit 1's output is the same to the bit whatever unit 2 is set to and fed with,
    // and unit 2 gives silence for silence.
    SineSource sine (500.0, 44100.0, 0.6f);
    SineSource noise (3100.0, 44100.0, 0.9f);
    DualRig quiet, busy;
    quiet.SetUnit (0, 0.45f, 0.6f, 0);
    busy.SetUnit (0, 0.45f, 0.6f, 0);
    quiet.SetUnit (1, 0.2f, 0.0f, 0);
    busy.SetUnit (1, 0.9f, 1.0f, 2);
    quiet.Init();
    busy.Init();
    float left[frames], right[frames], other[frames];
    for (int block = 0; block < 200; ++block)
    {
        sine.Fill (left);
        for (int i = 0; i < frames; ++i)
            right[i] = -0.5f * left[i];
        noise.Fill (other);
        quiet.Block (0, left, right);
        busy.Block (0, left, right, other);
        for (int unit : { 0 })
        {
            const auto a = DualStereoFilterModule::GetUnitBuffers (quiet.state, unit);
            const auto b = DualStereoFilterModule::GetUnitBuffers (busy.state, unit);
            ASSERT_EQ (std::memcmp (a.left, b.left, frames * sizeof (float)), 0) << "block " << block;
            ASSERT_EQ (std::memcmp (a.right, b.right, frames * sizeof (float)), 0) << "block " << block;
        }
        const auto silent = DualStereoFilterModule::GetUnitBuffers (quiet.state, 1);
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (silent.left[i] + silent.right[i], 0.0f);
    }
    const auto busyOther = DualStereoFilterModule::GetUnitBuffers (busy.state, 1);
    // Unit 2 really sounded in the busy rig; had it been silent, the equality above would prove
    // nothing about leaks.
    EXPECT_NE (busyOther.left[3], 0.0f);

    // Changing unit 2 mid-stream leaves unit 1 alone too.
    busy.SetUnit (1, 0.1f, 0.3f, 1);
    sine.Fill (left);
    quiet.Block (0, left, right);
    busy.Block (0, left, right, other);
    EXPECT_EQ (std::memcmp (DualStereoFilterModule::GetUnitBuffers (quiet.state, 0).left,
                            DualStereoFilterModule::GetUnitBuffers (busy.state, 0).left, frames * sizeof (float)), 0);
}

TEST (DualStereoFilterModule, TypeComesFromTheHandlersAndDriveAndBypassAreNotRead)
{
    DualRig rig;
    rig.SetUnit (1, 0.5f, 0.2f, 2);
    EXPECT_EQ (rig.Values().GetInt (DualStereoFilterWords::secondPart + StereoFilterPartWords::type), 4) << "choice 2 is type 4";
    rig.SetUnit (0, 0.5f, 0.2f, 7);
    EXPECT_EQ (rig.Values().GetInt (DualStereoFilterWords::firstPart + StereoFilterPartWords::type), 4) << "clamped to choice 2";

    // The same unit with and without bypass and drive: the same output.
    DualRig plain, bypassed;
    plain.SetUnit (0, 0.5f, 0.5f, 0);
    bypassed.SetUnit (0, 0.5f, 0.5f, 0);
    bypassed.Set (firstUnitColumn[0] + bypassColumn, 1);
    bypassed.Set (firstUnitColumn[0] + driveColumn, 16256);
    // The flag does reach the words, so equal outputs below mean that ProcessBlock ignores it, not
    // that the handler dropped it.
    EXPECT_EQ (bypassed.Values().GetInt (DualStereoFilterWords::firstPart + StereoFilterPartWords::bypass), 1);
    plain.Init();
    bypassed.Init();
    SineSource sine (700.0, 44100.0, 0.5f);
    float in[frames];
    for (int block = 0; block < 50; ++block)
    {
        sine.Fill (in);
        plain.Block (0, in, in);
        bypassed.Block (0, in, in);
    }
    EXPECT_EQ (std::memcmp (plain.state.outputs, bypassed.state.outputs, sizeof (plain.state.outputs)), 0);

    // The output is the taps over tanh of the input and the stages (type 0: stage 2 alone).
    const LadderChannel& lane = plain.state.lanes[0];
    // Tap 0 weighs the input and tap k weighs stage k, which is stages[k - 1]; hence tap 2 with
    // stages[1]. The check fits the last frame alone, as the state keeps just the newest stage
    // values.
    const float* taps = LadderTapTable::GetRow (0);
    EXPECT_EQ (plain.state.outputs[0][frames - 1], taps[2] * lane.stages[1]);
}

TEST (DualStereoFilterModule, StaysBoundedAtMaximumResonanceAndDiesAwayInSilence)
{
    float burst[frames];
    // Flips its sign at every sample, which is half the sample rate, at a level of 2 to drive the
    // ladder hard.
    for (int i = 0; i < frames; ++i)
        burst[i] = (i % 2) != 0 ? 2.0f : -2.0f;
    for (float frequency : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (frequency);
        DualRig loud;
        loud.SetUnit (0, frequency, 1.0f, 0);
        loud.SetUnit (1, frequency, 1.0f, 2);
        loud.Init();
        SineSource sine (90.0, 44100.0, 3.0f);
        float in[frames];
        for (int block = 0; block < 3000; ++block)
        {
            sine.Fill (in);
            loud.Block (0, in, in, in);
            for (const auto& lane : loud.state.outputs)
                for (float x : lane)
                    ASSERT_TRUE (std::isfinite (x) && std::fabs (x) <= 5.0f) << "block " << block;  // taps of type 4 sum to 4
        }

        // As the engine runs it (flush-to-zero on), a sound at moderate resonance dies away.
        const platform::ScopedFlushToZero flushToZero;
        DualRig rig;
        rig.SetUnit (0, frequency, 0.5f, 0);
        rig.SetUnit (1, frequency, 0.5f, 2);
        rig.Init();
        // Ten loud blocks, then 19990 silent ones. With flushing on, results too small for a
        // normal float become 0 instead of lingering as denormals.
        for (int block = 0; block < 20000; ++block)
        {
            if (block < 10)
                rig.Block (0, burst, burst, burst);
            else
                rig.Block (0, nullptr, nullptr);
        }
        for (const auto& lane : rig.state.outputs)
            for (float x : lane)
                ASSERT_TRUE (IsCleanSample (x) && std::fabs (x) < 1e-30f) << x;
    }
}

TEST (DualStereoFilterModule, InitStartsCleanAndUnitsOutsideThePairReadSilence)
{
    DualRig rig;
    rig.SetUnit (0, 0.5f, 0.4f, 0);
    rig.SetUnit (1, 0.6f, 0.4f, 1);
    rig.Init();
    // Init puts the smoothed cutoff straight on its target, so the first block does not glide up
    // from 0.
    EXPECT_EQ (rig.state.smoothedCutoff[0], 917.0f);
    float cutoffs[2], resonances[2];
    DualStereoFilterModule::ComputeCutoffs (rig.Values(), cutoffs);
    DualStereoFilterModule::ComputeResonances (rig.Values(), resonances);
    EXPECT_NEAR (cutoffs[1], 2000.0f, 1.0f);
    // Resonance is the knob times 2.45: 0.4 gives 0.98, less about 0.00006 for the truncated raw
    // value.
    EXPECT_NEAR (resonances[1], 0.4f * 2.45f, 1e-3f);
    EXPECT_EQ (rig.state.smoothedCutoff[1], cutoffs[1]);
    EXPECT_EQ (rig.state.resonance[0], resonances[0]);
    EXPECT_EQ (rig.state.resonance[1], resonances[1]);

    SineSource sine (700.0, 44100.0, 0.5f);
    float in[frames];
    sine.Fill (in);
    rig.Block (1, in, in);
    // Lane 3 is the right side of the second unit, lanes being numbered 2 * unit + side. It must
    // hold something here, or the zero after the second Init would prove nothing.
    EXPECT_NE (rig.state.lanes[3].stages[0], 0.0f);
    rig.Init();
    EXPECT_EQ (rig.state.lanes[3].stages[0], 0.0f);
    EXPECT_EQ (rig.state.previousCoefficient[1], 0.0f);

    // An index other than 0 or 1 gets the shared silent buffer, not null, so the pointers
    // themselves are compared and a caller can read them like any unit's.
    for (int unit : { -1, 2, 1000 })
    {
        const auto buffers = DualStereoFilterModule::GetUnitBuffers (rig.state, unit);
        EXPECT_EQ (buffers.left, SilentSamples());
        EXPECT_EQ (buffers.right, SilentSamples());
    }

    // A half outside the pair adds nothing.
    DualStereoFilterInput input;
    input.Add (2, in, in);
    input.Add (-1, in, in);
    for (const auto& frame : input.frames)
        for (float lane : frame)
            ASSERT_EQ (lane, 0.0f);
    input.Add (1, in, in);
    input.Add (1, in, in);
    // Frames come first and lanes second; lane 2 is the left side of the second unit. Two Adds
    // sum, so sources mix in the input instead of replacing one another.
    EXPECT_EQ (input.frames[7][2], 2.0f * in[7]);
    EXPECT_EQ (input.frames[7][0], 0.0f);
}

TEST (DualStereoFilterModule, AResonantUnitRingsOnIntoSilenceAndRestsAtExactZero)
{
    // A unit fed silence only skips its ladder once every value has decayed to
    // zero: a burst must ring out first, and the other unit is untouched.
    const platform::ScopedFlushToZero flushToZero;
    DualRig rig;
    rig.SetUnit (0, 0.5f, 0.9f, 0);
    rig.SetUnit (1, 0.5f, 0.9f, 0);
    rig.Init();
    SineSource sine (900.0, 44100.0, 0.8f);
    float burst[frames];
    const float silence[frames] {};
    sine.Fill (burst);
    rig.Block (0, burst, burst, burst);

    // Sum of squares over both lanes of one unit for the latest block. It reads the live state, so
    // it must be called before the next block runs.
    auto energy = [&] (int unit)
    {
        const auto out = DualStereoFilterModule::GetUnitBuffers (rig.state, unit);
        float sum = 0.0f;
        for (int i = 0; i < frames; ++i)
            sum += out.left[i] * out.left[i] + out.right[i] * out.right[i];
        return sum;
    };
    rig.Block (0, silence, silence, silence);
    EXPECT_GT (energy (0), 0.0f) << "the first silent block still rings";
    EXPECT_GT (energy (1), 0.0f);

    // -1 stands for a ladder that has not come to rest. The loop ends at the first block with no
    // energy in either unit, or gives up after block 3999.
    int restBlock = -1;
    for (int block = 1; block < 4000 && restBlock < 0; ++block)
    {
        rig.Block (0, silence, silence, silence);
        if (energy (0) == 0.0f && energy (1) == 0.0f)
            restBlock = block;
    }
    ASSERT_GT (restBlock, 1) << "a resonant ladder takes time to ring out";
    for (int block = 0; block < 10; ++block)
    {
        rig.Block (0, silence, silence, silence);
        ASSERT_EQ (energy (0) + energy (1), 0.0f);
    }

    // A new signal on unit 2 leaves resting unit 1 silent and sounds at once.
    sine.Fill (burst);
    rig.Block (1, burst, burst);
    EXPECT_EQ (energy (0), 0.0f);
    EXPECT_GT (energy (1), 0.0f);
}

TEST (DualStereoFilterModule, ASettingMadeOverSilenceIsThereFromTheFirstSound)
{
    // A unit at rest glides nowhere: set while it gets silence, its first sound
    // is the same to the bit as a unit that started with the setting.
    struct Case { float fromFrequency, fromResonance, toFrequency, toResonance; };
    // Each word alone too: a unit settled on silence keeps none of its old settings.
    for (const Case& c : { Case { 0.2f, 0.0f, 0.8f, 0.6f }, Case { 1.0f, 0.9f, 0.3f, 0.1f }, Case { 0.5f, 0.1f, 0.5f, 0.8f },
                           Case { 0.5f, 0.4f, 0.7f, 0.4f } })
    {
        SCOPED_TRACE (testing::Message() << c.fromFrequency << " to " << c.toFrequency);
        DualRig changed, fresh;
        changed.SetUnit (0, c.fromFrequency, c.fromResonance, 0);
        fresh.SetUnit (0, c.toFrequency, c.toResonance, 0);
        changed.Init();
        fresh.Init();
        // The first silent block runs under the old setting and the second under the new one, so
        // the change falls wholly within silence. `fresh` has had its setting since Init and needs
        // just one.
        changed.Block (0, nullptr, nullptr);
        changed.SetUnit (0, c.toFrequency, c.toResonance, 0);
        changed.Block (0, nullptr, nullptr);
        fresh.Block (0, nullptr, nullptr);

        SineSource sine (600.0, 44100.0, 0.5f);
        float in[frames];
        for (int block = 0; block < 20; ++block)
        {
            sine.Fill (in);
            changed.Block (0, in, in);
            fresh.Block (0, in, in);
            // Exact equality, because a cutoff still gliding or a leftover resonance would show as
            // differing bits long before it could be heard.
            ASSERT_EQ (std::memcmp (changed.state.outputs[0], fresh.state.outputs[0], frames * sizeof (float)), 0) << "block " << block;
        }
    }
}

TEST (DualStereoFilterModule, FiltersRunTogetherGiveWhatEachGivesAlone)
{
    // Five pairs, one of them resting on silence and one never attached, run
    // in one call (in twos, side by side) against the same five run one by one.
    constexpr int count = 5;
    struct Setting { float frequency, resonance; int type; double hz; float level; };
    // The third setting has level 0. Five is an odd number, so one filter is left without a
    // partner when they run in twos.
    const Setting settings[count] = { { 0.3f, 0.8f, 0, 220.0, 0.9f }, { 0.7f, 0.2f, 1, 3000.0, 0.4f }, { 0.5f, 0.5f, 2, 80.0, 0.0f },
                                      { 0.9f, 0.95f, 0, 1200.0, 1.5f }, { 0.1f, 0.0f, 3, 500.0, 0.6f } };
    std::vector<std::unique_ptr<DualRig>> together, alone;
    std::vector<SineSource> sines;
    for (const Setting& setting : settings)
    {
        for (auto* rigs : { &together, &alone })
        {
            rigs->push_back (std::make_unique<DualRig>());
            rigs->back()->SetUnit (0, setting.frequency, setting.resonance, setting.type);
            rigs->back()->SetUnit (1, 1.0f - setting.frequency, setting.resonance, setting.type);
            rigs->back()->Init();
        }
        sines.emplace_back (setting.hz, 44100.0, setting.level);
    }
    const platform::ScopedFlushToZero flushToZero;
    for (int block = 0; block < 40; ++block)
    {
        DualStereoFilterInput inputs[count];
        ModuleSlot* instances[count];
        for (int k = 0; k < count; ++k)
        {
            float in[frames];
            sines[(size_t) k].Fill (in);
            // The third pair rests on silence; from block 20 the first one goes silent and rings out.
            const bool silent = k == 2 || (k == 0 && block >= 20);
            float quieter[frames];
            for (int i = 0; i < frames; ++i)
                quieter[i] = -0.5f * in[i];
            inputs[k].Clear();
            if (! silent)
            {
                inputs[k].Add (0, in, quieter);
                inputs[k].Add (1, quieter, in);
            }
            // The fourth pair is null on odd blocks and attached on even ones. Its twin in `alone`
            // skips the same blocks, so both states pass through the same history, and the
            // comparison also shows that a null entry leaves its neighbours alone.
            instances[k] = k == 3 && block % 2 == 1 ? nullptr : &together[(size_t) k]->state;
            if (instances[k] != nullptr)
                DualStereoFilterModule::ProcessBlock (alone[(size_t) k]->state, inputs[k]);
        }
        DualStereoFilterModule::ProcessBlocks (instances, inputs, count);
        // Checked after every block, including the skipped ones, where the fourth pair's outputs
        // must still be those of its last run.
        for (int k = 0; k < count; ++k)
            for (int lane = 0; lane < DualStereoFilterInput::laneCount; ++lane)
                ASSERT_EQ (std::memcmp (together[(size_t) k]->state.outputs[lane], alone[(size_t) k]->state.outputs[lane],
                                        frames * sizeof (float)), 0)
                    << "block " << block << " filter " << k << " lane " << lane;
    }
}

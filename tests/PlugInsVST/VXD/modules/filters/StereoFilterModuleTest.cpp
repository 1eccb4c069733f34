#include "LadderFilterRig.h"

#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/DenormalGuard.h"
#include "VXD/modules/filters/LadderTapTable.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterWords.h"

#include "platform/win/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
// The filter halves its input: its passband sits 6 dB below unity.
const double passbandDb = Decibels (0.5);

// Record columns of the StereoFilter (as the handlers number them).
constexpr int frequencyColumn = 7;
constexpr int resonanceColumn = 8;
constexpr int typeColumn = 9;
constexpr int bypassColumn = 11;

int Raw (float x) { return (int) (x * 16256.0f); }

struct StereoRig : ModuleRig<StereoFilterState>
{
    PortBuffer left { PortBuffer::layoutBlock };
    PortBuffer right { PortBuffer::layoutBlock };

    explicit StereoRig (double rate = 44100.0, bool leftOut = true, bool rightOut = true)
        : ModuleRig (StereoFilterModule::kind, rate)
    {
        if (leftOut)
            state.SetOutput (0, &left);
        if (rightOut)
            state.SetOutput (1, &right);
    }

    void Block (const float* l, const float* r, float cutoffModulation = 0.0f, float resonanceModulation = 0.0f,
                float level = 1.0f)
    {
        StereoFilterInputs inputs;
        inputs.left = l;
        inputs.right = r;
        inputs.cutoffModulation = cutoffModulation;
        inputs.resonanceModulation = resonanceModulation;
        inputs.level = level;
        StereoFilterModule::ProcessBlock (state, inputs);
    }
};

/** Gain (dB) at `hz` of a stereo filter set up through its handlers. */
double StereoGainDb (double hz, double rate, float frequency, float resonance, int typeChoice)
{
    StereoRig rig (rate);
    rig.Set (frequencyColumn, Raw (frequency));
    rig.Set (resonanceColumn, Raw (resonance));
    rig.Set (typeColumn, typeChoice);
    rig.Init();
    return SteadyGainDb (hz, rate, [&] (const float* in, float* out) {
        rig.Block (in, in);
        std::memcpy (out, rig.left.values, sizeof (rig.left.values));
    }, 600, 400 * (int) (rate / 44100.0));
}
} // namespace

TEST (StereoFilterModule, LowPassAndHighPassCutAtTheTablesCutoff)
{
    // Choice 0 is the two-pole low-pass, choice 2 the two-pole high-pass; the cutoff
    // is the stereo table at the "frequency" (0.3: 181 Hz, 0.5: 917 Hz, 0.7: 4 kHz).
    struct Case { float frequency; double cutoff; double rate; };
    const Case cases[] { { 0.3f, 181.0, 44100.0 }, { 0.5f, 917.0, 44100.0 }, { 0.7f, 4000.0, 44100.0 },
                         { 0.5f, 917.0, 96000.0 }, { 0.7f, 4000.0, 192000.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.rate);
        const double lowPass = StereoGainDb (c.cutoff / 16.0, c.rate, c.frequency, 0.0f, 0);
        EXPECT_NEAR (lowPass, passbandDb, 1.0) << "the passband is the halved input";
        const double atCutoff = StereoGainDb (c.cutoff, c.rate, c.frequency, 0.0f, 0) - lowPass;
        EXPECT_GT (atCutoff, -9.0);
        EXPECT_LT (atCutoff, -3.0);
        EXPECT_LT (StereoGainDb (c.cutoff * 4.0, c.rate, c.frequency, 0.0f, 0) - lowPass, -20.0) << "12 dB an octave";

        if (c.cutoff * 8.0 < c.rate * 0.2)
        {
            EXPECT_NEAR (StereoGainDb (c.cutoff * 8.0, c.rate, c.frequency, 0.0f, 2), passbandDb, 1.5);
        }
        const double highAtCutoff = StereoGainDb (c.cutoff, c.rate, c.frequency, 0.0f, 2) - passbandDb;
        EXPECT_GT (highAtCutoff, -9.0);
        EXPECT_LT (highAtCutoff, -3.0);
        EXPECT_LT (StereoGainDb (c.cutoff / 4.0, c.rate, c.frequency, 0.0f, 2) - passbandDb, -20.0);
    }
}

TEST (StereoFilterModule, ResonancePeaksNearTheCutoff)
{
    constexpr double cutoff = 917.0;
    for (float resonance : { 0.9f, 1.0f })
    {
        SCOPED_TRACE (resonance);
        const double passband = StereoGainDb (cutoff / 16.0, 44100.0, 0.5f, resonance, 0);
        double peakHz = 0.0, peakDb = -1000.0;
        for (double octave = -1.0; octave <= 1.0; octave += 1.0 / 6.0)
        {
            const double hz = cutoff * std::pow (2.0, octave);
            const double gain = StereoGainDb (hz, 44100.0, 0.5f, resonance, 0);
            if (gain > peakDb)
            {
                peakDb = gain;
                peakHz = hz;
            }
        }
        EXPECT_LT (std::fabs (std::log2 (peakHz / cutoff)), 1.0 / 3.0) << "peak at " << peakHz;
        EXPECT_GT (peakDb - passband, 15.0);
        EXPECT_GT (peakDb - StereoGainDb (cutoff * 4.0, 44100.0, 0.5f, resonance, 0), 30.0);
    }
}

TEST (StereoFilterModule, StaysBoundedAtMaximumResonance)
{
    // Resonance 1 and a full resonance modulation push the ladder into self-oscillation;
    // the saturation keeps every stage within +-1, so the output stays within the taps' sum.
    for (int choice : { 0, 1, 2 })
        for (float frequency : { 0.0f, 0.5f, 1.0f })
            for (bool bothOutputs : { true, false })
            {
                SCOPED_TRACE (testing::Message() << "type " << choice << " frequency " << frequency << " both " << bothOutputs);
                StereoRig rig (44100.0, true, bothOutputs);
                rig.Set (frequencyColumn, Raw (frequency));
                rig.Set (resonanceColumn, 16256);
                rig.Set (typeColumn, choice);
                rig.Init();
                const float* taps = LadderTapTable::GetRow (rig.Values().GetInt (StereoFilterWords::type));
                float bound = 0.0f;
                for (int t = 0; t < LadderTapTable::tapCount; ++t)
                    bound += std::fabs (taps[t]);

                SineSource sine (110.0, 44100.0, 1.0f);
                float in[frames];
                float peak = 0.0f;
                for (int block = 0; block < 3000; ++block)
                {
                    sine.Fill (in);
                    if (block >= 1000)
                        std::fill (in, in + frames, 0.0f);
                    rig.Block (in, in, 0.0f, 1.0f);
                    for (float x : rig.left.values)
                    {
                        ASSERT_TRUE (std::isfinite (x)) << "block " << block;
                        peak = std::max (peak, std::fabs (x));
                    }
                }
                EXPECT_LE (peak, bound + 0.5f);
                // The two-channel form follows the target (4 x modulation + 2.45) within each block.
                EXPECT_LE (rig.state.resonance, bothOutputs ? 4.0f + 2.45f : 2.5f);
            }
}

TEST (StereoFilterModule, SilenceAfterASoundLeavesNoDenormals)
{
    float burst[frames];
    for (int i = 0; i < frames; ++i)
        burst[i] = (i % 2) != 0 ? 1.0f : -1.0f;

    // The outputs pass the guards even where the processor has not switched denormals off.
    {
        StereoRig rig;
        rig.Set (frequencyColumn, Raw (0.5f));
        rig.Set (resonanceColumn, Raw (0.5f));
        rig.Init();
        for (int block = 0; block < 20000; ++block)
        {
            rig.Block (block < 10 ? burst : nullptr, block < 10 ? burst : nullptr);
            for (int i = 0; i < frames; ++i)
                ASSERT_TRUE (IsCleanSample (rig.left.values[i]) && IsCleanSample (rig.right.values[i])) << "block " << block;
        }
        EXPECT_EQ (rig.left.values[frames - 1], 0.0f);
    }

    // As the engine runs it (flush-to-zero on), the ladder dies away after the sound.
    {
        const platform::ScopedFlushToZero flushToZero;
        StereoRig rig;
        rig.Set (frequencyColumn, Raw (0.0f));
        rig.Set (resonanceColumn, Raw (0.5f));
        rig.Init();
        for (int block = 0; block < 20000; ++block)
            rig.Block (block < 10 ? burst : nullptr, block < 10 ? burst : nullptr);
        for (const LadderChannel& channel : rig.state.channels)
            for (int k = 0; k < LadderChannel::stageCount; ++k)
                EXPECT_LT (std::fabs (channel.stages[k]), 1e-30f);
        for (float x : rig.left.values)
            EXPECT_EQ (x, 0.0f);
    }
}

TEST (StereoFilterModule, TheOutputMixesTheStagesByTheTypesTaps)
{
    // With level 1 and no bypass the last sample is the taps over the saturated input
    // (kept as stage 1's previous input) and the four stages. A type word outside the
    // table, as a word list from outside may write it, reads row 0.
    for (int type : { 0, 1, 2, 3, 4, 5, 6, 7, 99, -3 })
    {
        StereoRig rig;
        rig.Values().SetFloat (StereoFilterWords::frequency, 0.5f);
        rig.Values().SetInt (StereoFilterWords::type, type);
        rig.Init();
        SineSource sine (300.0, 44100.0, 0.8f);
        float in[frames];
        for (int block = 0; block < 5; ++block)
        {
            sine.Fill (in);
            rig.Block (in, in);
        }
        const LadderChannel& channel = rig.state.channels[0];
        const float* taps = LadderTapTable::GetRow (type >= 0 && type < LadderTapTable::typeCount ? type : 0);
        const float expected = taps[0] * channel.stageInputs[0] + taps[1] * channel.stages[0] + taps[2] * channel.stages[1]
                             + taps[3] * channel.stages[2] + taps[4] * channel.stages[3];
        EXPECT_EQ (rig.left.values[frames - 1], expected) << "type " << type;
    }
    // The rows of the three types the handlers store: type 0 is stage 2 alone, type 2
    // 2 x stage 1 - 3 x stage 2, type 4 input - 2 x stage 1 + stage 2.
    const float rows[3][LadderTapTable::tapCount] { { 0, 0, 1, 0, 0 }, { 0, 2, -3, 0, 0 }, { 1, -2, 1, 0, 0 } };
    for (int choice = 0; choice < 3; ++choice)
        EXPECT_TRUE (std::equal (rows[choice], rows[choice] + LadderTapTable::tapCount, LadderTapTable::GetRow (2 * choice)))
            << "type " << 2 * choice;
}

TEST (StereoFilterModule, BypassFadesToTheHalvedInputWhileTheLadderRuns)
{
    // Two filters on the same signal, one bypassed from Init: the ladder runs the same
    // in both, so the bypassed output is the other's output fading out by 0.95 per
    // sample and the halved input fading in, until only the halved input is left.
    StereoRig plain, bypassed;
    for (StereoRig* rig : { &plain, &bypassed })
    {
        rig->Set (frequencyColumn, Raw (0.4f));
        rig->Set (resonanceColumn, Raw (0.3f));
    }
    bypassed.Set (bypassColumn, 1);
    EXPECT_EQ (bypassed.Values().GetInt (StereoFilterWords::bypass), 1);
    plain.Init();
    bypassed.Init();

    SineSource sine (440.0, 44100.0, 0.7f);
    float in[frames];
    float fade = 1.0f;
    for (int block = 0; block < 20; ++block)
    {
        sine.Fill (in);
        plain.Block (in, in);
        bypassed.Block (in, in);
        for (int i = 0; i < frames; ++i)
        {
            fade = DenormalGuard (fade - 0.05f * fade);
            if (fade < 1e-10f)
                fade = 0.0f;
            const float dry = 0.5f * in[i];
            const float expected = DenormalGuard (plain.left.values[i] * fade) + DenormalGuard (dry * (1.0f - fade));
            ASSERT_EQ (bypassed.left.values[i], expected) << "block " << block << " sample " << i;
        }
    }
    EXPECT_EQ (fade, 0.0f);
    EXPECT_EQ (bypassed.right.values[5], 0.5f * in[5]) << "fully bypassed: the halved input exactly";

    // Clearing bypass fades the filter back in.
    bypassed.Set (bypassColumn, 0);
    sine.Fill (in);
    bypassed.Block (in, in);
    EXPECT_NEAR (bypassed.state.bypassFade, 1.0f - std::pow (0.95f, 32.0f), 1e-5f);
}

TEST (StereoFilterModule, CutoffAndResonanceAreClampedPerBlock)
{
    struct Case { const char* what; float frequency; float cutoffModulation; float expectedCutoff; };
    const Case cases[] {
        { "30 kHz setting", 1.0f, 0.0f, 13000.0f },
        { "modulated far up", 0.5f, 1.0f, 13000.0f },
        { "modulated far down", 0.0f, -1.0f, 5.0f },
    };
    for (const Case& c : cases)
    {
        StereoRig rig;
        rig.Values().SetFloat (StereoFilterWords::frequency, c.frequency);
        rig.Init();
        rig.Block (nullptr, nullptr, c.cutoffModulation);
        EXPECT_EQ (rig.state.previousCoefficient, LadderChannel::ComputeCoefficient (c.expectedCutoff, 44100.0f)) << c.what;
    }

    // Resonance modulation 1 with resonance 0 targets 4: the block clamp holds 2.5, and
    // the two-channel form moves on towards 4 within the block; one channel keeps 2.5.
    for (bool bothOutputs : { true, false })
    {
        StereoRig rig (44100.0, bothOutputs, true);
        rig.Init();
        rig.Block (nullptr, nullptr, 0.0f, 1.0f);
        float expected = 2.5f;
        if (bothOutputs)
            for (int i = 0; i < frames; ++i)
                expected = expected + 0.05f * (4.0f - expected);
        EXPECT_EQ (rig.state.resonance, expected) << "both outputs " << bothOutputs;
    }
}

TEST (StereoFilterModule, TheFirstBlockJumpsAndLaterBlocksGlide)
{
    StereoRig rig;
    rig.Values().SetFloat (StereoFilterWords::frequency, 0.5f);
    rig.Init();
    EXPECT_EQ (rig.state.smoothedCutoff, 917.0f) << "Init takes the cutoff";
    float in[frames];
    std::fill (in, in + frames, 0.5f);
    rig.Block (in, in, 0.1f);
    // The coefficient ramps up from 0 across the first block: its first sample leaves the stages at rest.
    EXPECT_EQ (rig.left.values[0], 0.0f);
    EXPECT_NE (rig.left.values[1], 0.0f);
    EXPECT_EQ (rig.state.driftPhase, 6.2831855f * 0.04f * 32.0f / 44100.0f);
    const float cutoff = 917.0f + (917.0f - 917.0f) * 0.040369648f;
    EXPECT_EQ (rig.state.cutoffFollower, cutoff);
    EXPECT_EQ (rig.state.smoothedModulation, 0.1f);

    rig.Values().SetFloat (StereoFilterWords::frequency, 0.6f);  // 2000 Hz
    rig.Block (nullptr, nullptr, 0.2f);
    const float smoothed = cutoff + (2000.0f - cutoff) * 0.040369648f;
    EXPECT_EQ (rig.state.smoothedCutoff, smoothed);
    EXPECT_EQ (rig.state.cutoffFollower, cutoff - (cutoff - smoothed) * 0.96f);
    EXPECT_EQ (rig.state.smoothedModulation, 0.1f - (0.1f - 0.2f) * 0.95f);

    // A second Init starts over.
    rig.Init();
    EXPECT_EQ (rig.state.firstBlock, 1);
    EXPECT_EQ (rig.state.previousCoefficient, 0.0f);
    EXPECT_EQ (rig.state.channels[1].stages[3], 0.0f);
}

TEST (StereoFilterModule, WithOneOutputOnlyTheOtherLadderStandsStill)
{
    StereoRig rig (44100.0, false, true);
    rig.Values().SetFloat (StereoFilterWords::frequency, 0.5f);
    rig.Init();
    SineSource sine (200.0, 44100.0, 0.5f);
    float in[frames];
    for (int block = 0; block < 4; ++block)
    {
        sine.Fill (in);
        rig.Block (in, in);
    }
    for (int k = 0; k < LadderChannel::stageCount; ++k)
    {
        EXPECT_EQ (rig.state.channels[0].stages[k], 0.0f);
        EXPECT_NE (rig.state.channels[1].stages[k], 0.0f);
    }
}

//==============================================================================
namespace
{
/** A StereoFilter on the voice path: its connections and sources, input by input. */
struct VoicePath
{
    PortBuffer leftSource { PortBuffer::layoutBlock };
    PortBuffer otherLeftSource { PortBuffer::layoutBlock };
    PortBuffer rightSource { PortBuffer::layoutBlock };
    PortBuffer levelSource { PortBuffer::layoutFourValues };
    ModuleConnectionEntry entries[4] {};
    PortBuffer* sources[4] { &leftSource, &otherLeftSource, &rightSource, &levelSource };
    uint8_t counts[StereoFilterModule::inputCount] { 2, 1, 0, 0, 1 };

    VoicePath()
    {
        SineSource (300.0, 44100.0, 0.5f).Fill (leftSource.values);
        SineSource (700.0, 44100.0, 0.9f).Fill (otherLeftSource.values);
        SineSource (1100.0, 44100.0, 0.3f).Fill (rightSource.values);
        for (int q = 0; q < 4; ++q)
            levelSource.values[q] = 0.25f;
        levelSource.baseValue = 0.5f;
        for (ModuleConnectionEntry& entry : entries)
            entry.amount = 16256;
        entries[3].amount = 8128;  // level (0.25 + base 0.5) x 0.5
    }
};
} // namespace

TEST (StereoFilterModule, TheVoicePathReadsItsInputsInConnectionOrder)
{
    VoicePath path;
    StereoRig voice, direct;
    for (StereoRig* rig : { &voice, &direct })
    {
        rig->Values().SetFloat (StereoFilterWords::frequency, 0.55f);
        rig->Init();
    }
    for (int block = 0; block < 3; ++block)
    {
        ModuleProcessVoice (voice.state, path.entries, path.sources, path.counts);
        // The left input's first source, the right input's source after both left ones.
        direct.Block (path.leftSource.values, path.rightSource.values, 0.0f, 0.0f, 0.375f);
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_EQ (voice.left.values[i], direct.left.values[i]);
            ASSERT_EQ (voice.right.values[i], direct.right.values[i]);
        }
    }

    // An unconnected level input is level 1; an unconnected audio input is silence.
    path.counts[StereoFilterModule::levelInput] = 0;
    path.counts[StereoFilterModule::rightInput] = 0;
    ModuleProcessVoice (voice.state, path.entries, path.sources, path.counts);
    direct.Block (path.leftSource.values, nullptr);
    EXPECT_EQ (voice.left.values[17], direct.left.values[17]);
    EXPECT_EQ (voice.right.values[17], direct.right.values[17]);
}

TEST (StereoFilterModule, TheVoicePathWithoutConnectionsOrOutputs)
{
    StereoRig rig;
    rig.Init();
    std::fill (std::begin (rig.left.values), std::end (rig.left.values), 1.0f);
    ModuleProcessVoice (rig.state, nullptr, nullptr, nullptr);
    for (int i = 0; i < frames; ++i)
        ASSERT_EQ (rig.left.values[i] + rig.right.values[i], 0.0f);
    EXPECT_FALSE (rig.errors.IsStopped());

    StereoRig deaf (44100.0, false, false);
    deaf.Init();
    VoicePath path;
    ModuleProcessVoice (deaf.state, path.entries, path.sources, path.counts);
    ASSERT_TRUE (deaf.errors.IsStopped());
    EXPECT_EQ (deaf.errors.GetFirstCode(), -1);
    EXPECT_EQ (deaf.errors.GetSecondCode(), -1);
}

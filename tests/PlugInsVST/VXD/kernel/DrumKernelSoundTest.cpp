/*
 * Plays recipe drum programs through a real kernel and judges the sound by peaks, meters and event
 * messages rather than by stored audio. A test builds its own rig, loads programs, sets
 * parameters, strikes pads or host notes, and then runs blocks, which is what moves the sound on;
 * peak measurements run blocks too, so the order of measurements matters. Programs are loaded by a
 * track number from 1, while pads, host notes and per-track parameters count from 0: the kick
 * loaded on track 1 is struck as pad 0. Blocks are 32 frames, about 0.73 ms at 44.1 kHz.
 */
#include "DrumKernelRig.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/kernel/Voice.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** The snare with both envelopes held. */
TrackProgramBuilder HeldSnare (int track)
{
    TrackProgramBuilder program = DrumVoiceRecipes::Snare (track);
    for (int envelope : { DrumVoiceRecipes::firstEnvelope, DrumVoiceRecipes::secondEnvelope })
    {
        // Both columns have to change together: full sustain in one, and the no-sustain column
        // cleared in the other, so that the snare keeps a level to measure long after its attack.
        program.SetColumn (envelope, envelopeSustainColumn, TrackProgramBuilder::fullAmount);
        program.SetColumn (envelope, envelopeNoSustainColumn, 0);
    }
    return program;
}

// Reads only the block that was last rendered and runs nothing itself, so both channels can be
// examined for the same block. A silent block gives 0.
float BlockPeak (const DrumKernelRig& rig, int channel)
{
    float peak = 0.0f;
    for (float v : rig.output[channel])
        peak = std::max (peak, std::fabs (v));
    return peak;
}
} // namespace

TEST (DrumKernelSound, APadAndAHostNoteSoundOnTheMainPairOnly)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Snare (2)));
    EXPECT_LT (rig.PeakOver (0, 10), 1e-6f) << "silent before a note";

    rig.Pad (0, 100);
    EXPECT_GT (DrumKernelRig::Decibels (rig.PeakOver (0, 100)), -40.0f) << "the kick's pad";
    // A pad at velocity 0 is the release of the earlier strike.
    rig.Pad (0, 0);
    EXPECT_LT (rig.AuxPeakOver (400), 1e-6f) << "nothing on the auxiliary pairs";

    rig.HostNote (1, 100);
    // The kick was measured on channel 0 and the snare is measured on channel 1, so between them
    // both sides of the main pair are covered.
    EXPECT_GT (DrumKernelRig::Decibels (rig.PeakOver (1, 100)), -40.0f) << "the snare's host note";
    rig.HostNote (1, 0);
    EXPECT_FALSE (rig.kernel->IsStopped());
}

TEST (DrumKernelSound, ATrackRoutedToAnAuxiliaryPairIsHeardThereOnly)
{
    // Routing value v puts the track on channels 2v and 2v + 1; two tracks there are summed once.
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    ASSERT_TRUE (rig.Load (HeldSnare (2)));
    // By the rule above, value 2 sends track 0 to channels 4 and 5, which are the ones measured
    // below.
    rig.Set (P::outputRouting + 0, 2.0f);
    rig.Pad (0, 100);
    rig.RunBlocks (100);
    EXPECT_GT (DrumKernelRig::Decibels (rig.PeakOver (4, 20)), -40.0f);
    EXPECT_GT (rig.PeakOver (5, 5), 0.0f);
    // This limit is looser than the 1e-6 for the untouched pairs, because the main pair may still
    // carry a filter tail.
    EXPECT_LT (rig.PeakOver (0, 20), 1e-4f) << "gone from the main pair (the filters ring out)";
    EXPECT_LT (rig.AuxPeakOver (20, 4), 1e-6f) << "on no other pair";

    rig.Set (P::outputRouting + 1, 2.0f);
    rig.Pad (1, 100);
    rig.RunBlocks (100);
    // The pair carries the main mix's bus 2 (both tracks) once, at the master gain.
    PortBuffer* left = nullptr;
    PortBuffer* right = nullptr;
    // These are the bus buffers as the last block left them, so no block may run between here and
    // the comparison with the rig's output.
    rig.kernel->GetBusBuffers (2, left, right);
    float largest = 0.0f;
    for (int i = 0; i < DrumKernelRig::frames; ++i)
    {
        const float g = rig.kernel->GetOutputStage().GetFrameGain (i);
        // A pair that was summed twice would fail here: a bus sample of 0.25 at gain 0.5 must come
        // out as 0.125, not 0.25.
        EXPECT_FLOAT_EQ (rig.output[4][i], left->values[i] * g);
        EXPECT_FLOAT_EQ (rig.output[5][i], right->values[i] * g);
        largest = std::max (largest, std::fabs (left->values[i]));
    }
    // Without this check two silent buffers would satisfy the comparisons above.
    EXPECT_GT (largest, 0.0f);
}

TEST (DrumKernelSound, AHostWithTwoChannelsGetsNothingBeyondThem)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    // Value 3 asks for channels 6 and 7, but the host array below has only two pointers, so the
    // kernel must drop the track rather than index past the end.
    rig.Set (P::outputRouting + 0, 3.0f);
    rig.Set (P::clickOutput, 2.0f); // the click goes to pair 2
    rig.Pad (0, 100);
    float guard[2][DrumKernelRig::frames] {};
    float* two[2] = { guard[0], guard[1] };
    for (int block = 0; block < 50; ++block)
        rig.kernel->Process (nullptr, 0, 2, two, DrumKernelRig::frames);
    EXPECT_FALSE (rig.kernel->IsStopped());
}

TEST (DrumKernelSound, SoloNeverSilencesTheReturns)
{
    // Track 1 is heard only through send 1 and return 1 (its direct level is 0).
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    ASSERT_TRUE (rig.Load (HeldSnare (2)));
    rig.Set (P::channelVolume + 1, 0.0f);
    rig.Set (P::trackSend1 + 1, 0.8f);
    rig.Pad (0, 100);
    rig.Pad (1, 100);
    rig.RunBlocks (200);
    auto& mainMix = rig.kernel->GetGlobalInstances().GetMixer (VXDGlobalInstances::mainMixer);
    // This reading is thrown away. The test relies on a reading starting the meters afresh, so
    // that the next one covers only the ten blocks in between.
    Mixer20Module::GetMeters (mainMix);
    rig.RunBlocks (10);
    const float (*meters)[2] = Mixer20Module::GetMeters (mainMix);
    EXPECT_GT (meters[0][0], 0.0f) << "track 0 direct";
    // The sixteen tracks take meters 0 to 15, so the first return is at index 16.
    EXPECT_GT (meters[16][0], 0.0f) << "return 1";

    rig.Set (P::trackSolo + 1, 1.0f);
    // The solo gets ten blocks to take effect before the meters are restarted; otherwise the last
    // of track 0 would be left in the reading and the exact zero below would fail.
    rig.RunBlocks (10);
    Mixer20Module::GetMeters (mainMix);
    rig.RunBlocks (10);
    meters = Mixer20Module::GetMeters (mainMix);
    EXPECT_EQ (meters[0][0], 0.0f) << "the other track is silenced";
    EXPECT_GT (meters[16][0], 0.0f) << "the return is not";
    EXPECT_GT (DrumKernelRig::Decibels (rig.PeakOver (0, 20)), -40.0f) << "and is heard";
}

TEST (DrumKernelSound, MutingATrackFadesItOut)
{
    // The held kick's sine is slower than the measuring windows, so the muted
    // kick is compared with the same kick left open, window by window.
    DrumKernelRig open, muted;
    for (DrumKernelRig* rig : { &open, &muted })
    {
        ASSERT_TRUE (rig->Load (HeldKick (1)));
        rig->Pad (0, 100);
        rig->RunBlocks (300);
    }
    // Each call runs both rigs on by the same number of blocks. Dividing by the open kick removes
    // the movement of the sine itself and leaves the gain of the mute.
    const auto ratioOver = [&] (int blocks) { return muted.PeakOver (0, blocks) / open.PeakOver (0, blocks); };
    ASSERT_GT (open.PeakOver (0, 25), 0.01f);
    ASSERT_NEAR (ratioOver (10), 1.0f, 1e-3f) << "the two kicks sound alike";

    muted.Set (P::trackMute + 0, 1.0f);
    open.RunBlocks (2);
    muted.RunBlocks (2);
    // The window covers blocks 3 to 5 after the mute, up to about 3.6 ms. A ratio between 0.5 and
    // 0.95 shows a fade that has begun but is not a jump to silence.
    const float afterTwo = ratioOver (3);
    EXPECT_GT (afterTwo, 0.5f) << "no cut";
    EXPECT_LT (afterTwo, 0.95f);
    open.RunBlocks (200);
    muted.RunBlocks (200);
    EXPECT_LT (ratioOver (25), 0.01f) << "faded out";

    muted.Set (P::trackMute + 0, 0.0f);
    open.RunBlocks (200);
    muted.RunBlocks (200);
    EXPECT_GT (ratioOver (25), 0.8f) << "and back";
}

TEST (DrumKernelSound, SoftClipKeepsTheOutputBelowFullScaleAndLightsTheClipLight)
{
    struct Case { bool softClip; };
    for (const Case& c : { Case { true }, Case { false } })
    {
        SCOPED_TRACE (c.softClip ? "soft clip" : "clamp");
        DrumKernelRig rig;
        ASSERT_TRUE (rig.Load (HeldKick (1)));
        // +24 dB on the channel and the master high: far above full scale.
        rig.Set (P::channelVolume + 0, 1.0f);
        rig.Set (P::mainVolume, 1.0f);
        rig.Set (P::softClip, c.softClip ? 1.0f : 0.0f);
        rig.Pad (0, 127);
        float peak = 0.0f;
        for (int block = 0; block < 400; ++block)
        {
            rig.RunBlock();
            // Every block from the strike onwards counts, on both channels, so an overshoot in the
            // attack is caught as well as the settled level.
            peak = std::max ({ peak, BlockPeak (rig, 0), BlockPeak (rig, 1) });
        }
        EXPECT_LE (peak, 1.0f);
        // Measured only after 400 blocks, about 290 ms, when the limiter has had time to settle.
        // This level tells the two cases apart, since both keep the peak at or below 1.
        const float settled = rig.PeakOver (0, 40);
        if (c.softClip)
            EXPECT_LT (settled, 0.9f) << "the limiter holds the level down, not the clamp";
        else
            EXPECT_EQ (settled, 1.0f) << "clamped at full scale";
        const auto lights = rig.processor.WritesOf (P::clipLight);
        ASSERT_FALSE (lights.empty());
        EXPECT_EQ (lights.back(), 1.0f) << "clip light";
    }
}

TEST (DrumKernelSound, TheMeterReportGoesOutEveryTwentyMilliseconds)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    rig.Pad (0, 100);
    const int before = rig.CountEvents (VXDKernelMix::meterReportEvent);
    rig.RunBlocks (280);
    // 28 blocks of 32 frames are 896 frames, or 20.3 ms. Since 280 is exactly ten such periods,
    // the count is 10 wherever in a period the counting starts.
    EXPECT_EQ (rig.CountEvents (VXDKernelMix::meterReportEvent) - before, 10) << "every 28 blocks at 44.1 kHz";

    const KernelMessage* last = nullptr;
    for (const KernelMessage& m : rig.events)
        if (m.words[1] == VXDKernelMix::meterReportEvent)
            last = &m;
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->words[0], (uint32_t) VXDKernelMix::meterReportBytes);
    // Levels are packed as signed bytes, two for each track: track 0 left is in bits 0 to 7 and
    // track 1 left in bits 16 to 23. The cast restores the sign, so a byte of 0xA6 reads as -90.
    const auto track0Left = (int8_t) (last->words[2] & 0xff);
    const auto idleLeft = (int8_t) ((last->words[2] >> 16) & 0xff);
    EXPECT_GT (track0Left, -40) << "track 0 meters its level";
    EXPECT_EQ (idleLeft, -90) << "track 1 is silent";
    for (int w = 2; w < 13; ++w)
        EXPECT_NE (last->words[w], 0xFAFAFAFAu);
}

TEST (DrumKernelSound, PlayingNotesAllocatesNothingOnTheAudioThread)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Snare (2)));
    // Only even steps are set: the fourth argument is 0 on steps 0, 4, 8 and 12, and 1 on steps 2,
    // 6, 10 and 14.
    for (int step = 0; step < 16; step += 2)
        rig.patterns->SetStepTrig (0, 0, (uint8_t) step, (uint8_t) (step % 4 == 0 ? 0 : 1), 100, 128);
    rig.Set (P::metronome, 1.0f);

    // Counting starts after the programs, the pattern and the metronome are set up, so allocations
    // made by loading do not count.
    vexel_test::ScopedAllocationCounter counter;
    rig.Set (P::play, 1.0f);
    for (int block = 0; block < 2000; ++block)
    {
        // Pads 0 and 1 take turns every 100 blocks, and each is released 50 blocks after its
        // strike: pad 0 at block 0 and 50, pad 1 at block 100 and 150. The volume steps through
        // 0.5, 0.6 and 0.7 at the same time.
        if (block % 100 == 0)
        {
            rig.Pad (block % 200 == 0 ? 0 : 1, 90);
            rig.Set (P::channelVolume, 0.5f + 0.001f * (float) (block % 300));
        }
        if (block % 100 == 50)
            rig.Pad (block % 200 == 50 ? 0 : 1, 0);
        rig.RunBlock();
    }
    rig.Set (P::play, 0.0f);
    rig.RunBlocks (10);
    EXPECT_EQ (counter.GetCount(), 0u);
    EXPECT_FALSE (rig.kernel->IsStopped());
}

TEST (DrumKernelSound, AProgramWithInsertSlotsGivesTheirBuffersBackEveryTimeItIsLoadedAgain)
{
    // Every stored program holds its two insert slots: a load of their
    // records takes buffers from the kernel's pool, which the program must
    // give back when it starts, or a few project loads use them all up.
    DrumKernelRig rig;
    auto withInserts = [] (int track) {
        TrackProgramBuilder program = DrumVoiceRecipes::Snare (track);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a lambda that returns a program.
        EXPECT_NE (program.Record (49), nullptr);
        EXPECT_NE (program.Record (50), nullptr);
        return program;
    };
    for (int track = 1; track <= 16; ++track)
        ASSERT_TRUE (rig.Load (withInserts (track)));
    // The baseline is taken with all sixteen tracks loaded, so each of the 96 loads below replaces
    // a program of the same kind and must leave the count unchanged.
    const int free = rig.kernel->GetPortBufferPool().GetFreeCount (true);
    for (int round = 0; round < 6; ++round)
        for (int track = 1; track <= 16; ++track)
        {
            ASSERT_TRUE (rig.Load (withInserts (track))) << "round " << round << " track " << track;
            ASSERT_FALSE (rig.kernel->IsStopped());
        }
    EXPECT_EQ (rig.kernel->GetPortBufferPool().GetFreeCount (true), free);
    rig.Pad (1, 100);
    EXPECT_GT (rig.PeakOver (0, 200), 0.01f) << "the track still plays through its slots";
}

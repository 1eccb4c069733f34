/*
 * Plays drum tracks through a running kernel and checks what comes out: a track's samples, the
 * events sent back and whether the engine stopped. Most tests load a held kick into a rig, hit its
 * pad or post a command, and run blocks before looking, since commands are taken up while blocks
 * run. Tracks are loaded by numbers from 1, but pads and program slots count from 0.
 */
#include "DrumKernelRig.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/kernel/Voice.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// Looks at the left channel of the last rendered block only, so a block must have been run before
// it says anything about the track.
float TrackPeak (DrumKernelRig& rig, int slot)
{
    float* left = nullptr;
    float* right = nullptr;
    rig.kernel->GetProgram (slot).GetOutputSamples (left, right);
    float peak = 0.0f;
    for (int i = 0; i < 32; ++i)
        peak = std::max (peak, std::fabs (left[i]));
    return peak;
}

/** An extended command (opcode 83, long form) with `words` after its header, through queue A. */
void Extended (DrumKernelRig& rig, int sub, int a1, int a2, std::initializer_list<uint32_t> words)
{
    // The length counts the header too: two words give 4 + 8 = 12. In the long form it takes the
    // header's upper half, so a1 and a2 travel only in the short form, used when there are no
    // words.
    const int total = 4 + 4 * (int) words.size();
    std::vector<uint32_t> payload (words);
    if (words.size() == 0)
    {
        rig.kernel->GetProxy().PostAudioCommand (KernelOpcode::drumMachineCommand | ((uint32_t) sub << 8) | ((uint32_t) a1 << 16)
                                                 | ((uint32_t) a2 << 24), 0, nullptr);
        return;
    }
    rig.kernel->GetProxy().PostAudioCommand (KernelOpcode::Long (KernelOpcode::drumMachineCommand) | ((uint32_t) sub << 8)
                                             | ((uint32_t) total << 16), (int) payload.size() * 4, payload.data());
}

uint32_t Bits (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, 4);
    return bits;
}
} // namespace

TEST (DrumKernelNotes, ANoteOnTrackInAChokeGroupCutsTheGroupsSoundingVoices)
{
    struct Case { int groupOfTrack1; bool choked; };
    for (const Case& c : { Case { 1, true }, Case { 2, false } })
    {
        SCOPED_TRACE (c.choked ? "same group" : "other group");
        DrumKernelRig rig;
        ASSERT_TRUE (rig.Load (HeldKick (1)));
        ASSERT_TRUE (rig.Load (HeldKick (2)));
        rig.Set (P::chokeGroup + 0, 1.0f);
        rig.Set (P::chokeGroup + 1, (float) c.groupOfTrack1);
        rig.Pad (0, 100);
        rig.RunBlocks (50);
        // Without a voice that is really sounding, the silence expected later would prove nothing.
        ASSERT_GT (TrackPeak (rig, 0), 0.01f);

        rig.Pad (1, 100);
        // A few blocks, not one, because the choked voice is faded out and needs time to fall
        // below the limit.
        rig.RunBlocks (3);
        if (c.choked)
            EXPECT_LT (TrackPeak (rig, 0), 1e-4f) << "cut with a fade";
        else
            EXPECT_GT (TrackPeak (rig, 0), 0.01f) << "left alone";
        EXPECT_GT (TrackPeak (rig, 1), 0.01f) << "the new note sounds";
    }
}

TEST (DrumKernelNotes, AHoldFadesTheTrackOutInsteadOfCuttingIt)
{
    // The hold's countdown of four blocks plays the track on with its fade, 1/128 per frame.
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    rig.Pad (0, 100);
    rig.RunBlocks (100);
    // The hold counts tracks from 1, so this is the program in slot 0.
    rig.kernel->GetProxy().SendTrackHold (1);
    rig.RunBlock();   // the hold takes effect after this block's render
    VXDProgram& program = rig.kernel->GetProgram (0);
    // A block has 32 frames, and 32 / 128 takes 0.25 off the gain, so the fourth block ends at 0.
    for (float gain : { 0.75f, 0.5f, 0.25f })
    {
        rig.RunBlock();
        EXPECT_FLOAT_EQ (program.GetFadeGain(), gain);
        EXPECT_GT (TrackPeak (rig, 0), 0.0f) << "still heard at fade " << gain;
    }
    rig.RunBlock();
    EXPECT_EQ (program.GetFadeGain(), 0.0f);
    float* left = nullptr;
    float* right = nullptr;
    program.GetOutputSamples (left, right);
    // Only the last frame is checked, because the fade reaches zero at the end of this block and
    // its earlier frames may still sound.
    EXPECT_EQ (left[31], 0.0f) << "silent at the end of the countdown";
    rig.RunBlocks (4);
    EXPECT_LT (rig.PeakOver (0, 10), 1e-4f);
}

TEST (DrumKernelNotes, ParameterConfirmationEchoesAChangedValueAndAcknowledgesAnEqualOne)
{
    DrumKernelRig rig;
    rig.processor.Preset (P::channelVolume, 0.25f);
    // Equal to the preset value, so it is acknowledged and its notification cleared. The 0.5 sent
    // next differs, so it comes back as a change and the cleared count stays at 1.
    Extended (rig, VXDExtendedCommands::extendedParameterConfirm, 0, 0, { (uint32_t) P::channelVolume, Bits (0.25f) });
    rig.RunBlock();
    EXPECT_EQ (rig.CountEvents (VXDExtendedCommands::parameterAcknowledgeEvent), 1);
    EXPECT_EQ (rig.processor.clearedNotifications, 1);

    Extended (rig, VXDExtendedCommands::extendedParameterConfirm, 0, 0, { (uint32_t) P::channelVolume, Bits (0.5f) });
    rig.RunBlock();
    EXPECT_EQ (rig.CountEvents (VXDExtendedCommands::parameterChangeEvent), 1);
    EXPECT_EQ (rig.processor.clearedNotifications, 1) << "a changed value stays pending";
    EXPECT_FALSE (rig.kernel->IsStopped());
}

TEST (DrumKernelNotes, APadReleaseWithItsFlagSilencesTheTrackAndUnknownSubCommandsStopTheEngine)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (HeldKick (1)));
    rig.Pad (0, 100);
    rig.RunBlocks (20);
    // The flag is the last argument, 1; with no words the command goes out in the short form,
    // which has room for it.
    Extended (rig, VXDExtendedCommands::extendedPadReleased, VXDSoftwareKernel::firstPadNote, 1, {});
    rig.RunBlocks (2);
    // Counts the voices still assigned to the track, which shows that they were let go and not
    // merely turned down.
    int voicesOfTrack = 0;
    for (int v = 0; v < KernelBase::voiceCount; ++v)
        voicesOfTrack += rig.kernel->GetVoices()[v].GetTrack() == 0 ? 1 : 0;
    EXPECT_EQ (voicesOfTrack, 0);
    ASSERT_FALSE (rig.processor.controls.empty());
    EXPECT_EQ (rig.processor.controls.back().id, P::pad) << "then the pad's release";
    EXPECT_EQ (rig.processor.controls.back().status, 128);

    // No sub-command has the number 99. The kernel stops with a fatal error instead of skipping
    // it.
    Extended (rig, 99, 0, 0, {});
    rig.RunBlock();
    EXPECT_TRUE (rig.kernel->IsStopped());
    EXPECT_EQ (rig.kernel->GetFatalError().GetFirstCode(), 4);
    EXPECT_EQ (rig.kernel->GetFatalError().GetSecondCode(), 23);
}

TEST (DrumKernelNotes, WithoutItsReadersTheKernelSilencesTheMainPairOnly)
{
    VXDSoftwareKernel kernel;
    kernel.Start();
    float output[4][32];
    float* rows[4] = { output[0], output[1], output[2], output[3] };
    // Filling with 7 tells a row that was silenced from one that was never written.
    for (auto& row : output)
        std::fill (std::begin (row), std::end (row), 7.0f);
    kernel.Process (nullptr, 0, 4, rows, 32);
    EXPECT_EQ (output[0][5], 0.0f);
    EXPECT_EQ (output[1][31], 0.0f);
    EXPECT_EQ (output[2][0], 7.0f);
    EXPECT_EQ (output[3][31], 7.0f);
}

TEST (DrumKernelNotes, ARecordKeepsItsFormatVersion)
{
    // The oscillator's record format version reaches its engine record with the chunk.
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    ModuleInstance* oscillator = rig.kernel->GetProgram (0).GetInstanceRecord (DrumVoiceRecipes::firstOscillator);
    ASSERT_NE (oscillator, nullptr);
    EXPECT_EQ (ModuleStateWords (*oscillator).GetVersion(), 3);
    // A second record of the same program with another version, 1 beside 3, shows that the version
    // is kept per record.
    ModuleInstance* header = rig.kernel->GetProgram (0).GetInstanceRecord (TrackProgramBuilder::programHeaderInstance);
    EXPECT_EQ (ModuleStateWords (*header).GetVersion(), 1);
}

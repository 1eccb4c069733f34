/*
 * Drives one voice by hand through its states and compares where it ends up. SetUp loads three
 * programs, and each script in stateCases is run letter by letter on voice 15, which is started,
 * gated, processed and stopped directly instead of through notes and blocks of the kernel. Because
 * the cases share the voice, it is stopped after each one. The second test follows a start, a gate
 * change and a stop down to the keyboard and Vca modules of the same voice.
 */
#include "VoiceTestKernel.h"

#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/kernel/Voice.h"
#include "VXD/kernel/VoiceWord.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// Picks the program slot: envelope is slot 0, oneShot slot 1 with the trigger mode, noEnvelope
// slot 2.
enum class Setup { envelope, oneShot, noEnvelope };

struct StateCase
{
    const char* name;
    Setup setup;
    const char* script;  // S start, G gate on, O gate off, P process a block, T taken over by a new note, X stop
    int expected;
};

const StateCase stateCases[] = {
    { "a start leaves the modules initialised and the gate off", Setup::envelope, "S", Voice::stateStarted },
    { "a started voice is not processed until its gate goes on", Setup::envelope, "S P P", Voice::stateStarted },
    { "gate on", Setup::envelope, "S G", Voice::stateGateOn },
    { "a block after the gate went on the voice sounds", Setup::envelope, "S G P", Voice::stateSounding },
    { "gate off", Setup::envelope, "S G P O", Voice::stateGateOff },
    { "a block after the gate went off the voice releases", Setup::envelope, "S G P O P", Voice::stateReleasing },
    { "the release ends when the envelopes end", Setup::envelope, "S G P O P P P P", Voice::stateFinished },
    { "a stopped voice", Setup::envelope, "S G P X", Voice::stateStopped },
    { "without envelopes a released voice finishes at once", Setup::noEnvelope, "S G P O P", Voice::stateFinished },
    { "a one-shot sounds while its envelope runs", Setup::oneShot, "S G P", Voice::stateSounding },
    { "a one-shot finishes without a note-off", Setup::oneShot, "S G P P P", Voice::stateFinished },
    { "a one-shot taken over by a new note requests a fast release", Setup::oneShot, "S G P T", Voice::stateFastReleaseRequested },
    { "the fast release runs in the next block", Setup::oneShot, "S G P T P", Voice::stateFastRelease },
    { "a gate-on does not cancel a requested fast release", Setup::oneShot, "S G P T G", Voice::stateFastReleaseRequested },
};

class VoiceStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice(), Program::modePoly));
        ASSERT_TRUE (kernel->LoadProgram (2, SimpleVoice(), Program::modeTrigger));
        // Only oscillator to Vca: with no envelope there is nothing to wait for once the gate is
        // off, so this voice finishes in one block.
        ASSERT_TRUE (kernel->LoadProgram (3, { { 1, 0, 20, 0 } }, Program::modePoly));
    }

    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
};
} // namespace

TEST_F (VoiceStateTest, TheVoiceStatesFollowStartGateProcessAndStop)
{
    constexpr int voiceIndex = 15;  // no note of the kernel reaches it here
    Voice& voice = kernel->GetVoices()[voiceIndex];
    // The word names voice 15, so StartVoices in the T step reaches the voice under test.
    const uint32_t word = VoiceWord::WithKernel (VoiceWord::Append (0, voiceIndex), 1);

    for (const StateCase& c : stateCases)
    {
        const int slot = c.setup == Setup::envelope ? 0 : c.setup == Setup::oneShot ? 1 : 2;
        Program& program = kernel->programs[slot];
        // Set anew for each case, since the value outlives it; with 3, a one-shot still sounds
        // after one block and is finished after three.
        TestVoiceModules::holdBlocks = c.setup == Setup::oneShot ? 3 : 0;

        std::istringstream in (c.script);
        std::string step;
        while (in >> step)
        {
            // The script is split at spaces and only the first letter of a step counts, so "SGP"
            // would run just the S.
            switch (step[0])
            {
                case 'S': ASSERT_EQ (voice.Start (program, 60, 100, slot, c.setup == Setup::oneShot, false), 0) << c.name; break;
                case 'G': voice.Gate (60, 1.0f); break;
                case 'O': voice.Gate (60, 0.0f); break;
                case 'P': voice.Process (nullptr); break;
                case 'T': program.StartVoices (64, 90, word, true); break;
                case 'X': voice.Stop (1); break;
                default: FAIL() << c.name;
            }
        }
        EXPECT_EQ (voice.GetState(), c.expected) << c.name;
        // A count of 0 after "S P P" shows that the blocks were skipped, not merely that the state
        // stayed the same.
        if (c.expected == Voice::stateStarted)
        {
            EXPECT_EQ (voice.GetBlockCounter(), 0u) << c.name;
        }
        if (c.expected == Voice::stateFastReleaseRequested || c.expected == Voice::stateFastRelease)
        {
            EXPECT_EQ (voice.GetWaitingNote(), 64) << c.name << ": the new note waits for the end of the fade";
        }
        // Puts the voice back to unassigned without modules, so the next script's Start finds it
        // free; after an X it is a second stop in a row.
        voice.Stop (1);
    }
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VoiceStateTest, StartAndGateReachTheKeyboardAndTheGatedModules)
{
    Voice& voice = kernel->GetVoices()[15];
    Program& program = kernel->programs[0];
    ASSERT_EQ (voice.Start (program, 62, 90, 0, false, false), 0);
    EXPECT_EQ (voice.GetTrack(), 0);
    EXPECT_EQ (voice.GetNote(), 62);
    EXPECT_EQ (voice.GetVelocity(), 90);
    EXPECT_FALSE (voice.IsUnassigned());

    // GetModule takes a position in the processing order, so instance 20, the Vca, has to be
    // translated first.
    const int vcaPosition = program.GetManager().GetOrderPosition (20);
    auto* keyboard = static_cast<TestVoiceModule*> (voice.GetModule (0));
    auto* vca = static_cast<TestVoiceModule*> (voice.GetModule (vcaPosition));
    ASSERT_NE (keyboard, nullptr);
    ASSERT_NE (vca, nullptr);
    EXPECT_EQ (vca->GetVoice(), 15);
    EXPECT_EQ (vca->GetModeByte(), 0) << "every Vca starts with mode byte 0";

    voice.Gate (62, 1.0f);
    EXPECT_FLOAT_EQ (keyboard->gate, 1.0f);
    EXPECT_FLOAT_EQ (voice.GetGateLevel(), 1.0f);
    EXPECT_EQ (vca->GetModeByte(), Voice::gateModeOn);
    voice.Gate (62, 0.0f);
    EXPECT_EQ (vca->GetModeByte(), Voice::gateModeOff) << "a Vca fades while the gate is off";
    EXPECT_FLOAT_EQ (voice.GetGateLevel(), 0.0f);

    // The word picks the voice, not the note: voice 15 plays 62, yet note 63 arrives at its
    // keyboard.
    program.NoteOff (63, VoiceWord::WithKernel (VoiceWord::Append (0, 15), 1));
    EXPECT_EQ (keyboard->note, 63);

    voice.Stop (1);
    EXPECT_EQ (voice.GetTrack(), Voice::noTrack);
    EXPECT_TRUE (voice.IsUnassigned());
    EXPECT_FALSE (voice.HoldsModules());
    EXPECT_EQ (TestVoiceModules::releaseCount[20], 1) << "the release hooks run at a stop with flag 1";
}

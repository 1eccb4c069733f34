/*
 * Checks how the processor follows an outside transport, either the host's play head or a received
 * MIDI clock. A test sets the following switches, presents a position or a clock byte, calls
 * ProcessPlayPos as a block would, and compares the returned transition with the play parameter
 * and the kernel's position and tempo. Transitions depend on what the previous call saw, so the
 * steps of a test build on one another and cannot be reordered.
 */
#include "ProcessorTestSupport.h"

#include "controller/VXDMidiClockInManager.h"
#include "VXD/kernel/VXDGlobalInstances.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using namespace vexel_test;

namespace
{

class ProcessorPlayPositionTest : public ProcessorTest
{
protected:
    // Transport following is switched on for the whole fixture, and tests that need it off clear
    // it themselves. Tempo following is left to each test.
    void SetUp() override
    {
        processor = OpenPrepared (64);
        processor->setPlayHead (&head);
        Set (P::followHostTransport, 1.0f);
    }
    // The processor keeps a plain pointer to the head, so it is detached before the fixture's
    // members go away.
    void TearDown() override { processor->setPlayHead (nullptr); }

    void Set (int id, float value) { processor->GetParameterHandler()->SetValue (id, value); }
    // The play parameter reads 1 when playing, 2 when paused and 0 when stopped.
    float Transport() { return processor->GetParameter (ParameterIds::play); }

    /** One host block at the head's position; the result of ProcessPlayPos. */
    int Step (double ppq, bool playing, double bpm = 120.0)
    {
        // The head has to be moved first, because ProcessPlayPos reads it during the call.
        head.Set (ppq, playing, bpm);
        return processor->ProcessPlayPos();
    }

    // Declared before the processor, so it is destroyed after it and outlives the pointer the
    // processor holds.
    TestPlayHead head;
    std::unique_ptr<TestProcessor> processor;
};
} // namespace

TEST_F (ProcessorPlayPositionTest, TheHostTransportStartsPausesAndStopsTheEngine)
{
    // With tempo following off, the kernel keeps the position given at the start, which the second
    // step relies on: the host moves to 5 while the kernel still reads 4.
    Set (P::followHostTempo, 0.0f);
    EXPECT_EQ (Step (4.0, true), VXDAudioProcessor::transportStarted);
    EXPECT_EQ (Transport(), 1.0f) << "play requested";
    EXPECT_TRUE (processor->Kernel().IsPlaying());
    EXPECT_EQ (processor->Kernel().GetPosition(), 4.0) << "the locate is applied with the play";

    EXPECT_EQ (Step (5.0, true), VXDAudioProcessor::transportUnchanged) << "still playing";
    EXPECT_EQ (processor->Kernel().GetPosition(), 4.0) << "the sequencer runs on; only tempo following moves it";

    // Stopped where it is: pause.
    EXPECT_EQ (Step (5.0, false), VXDAudioProcessor::transportStopped);
    EXPECT_EQ (Transport(), 2.0f);

    // Back to the start while stopped: stop.
    EXPECT_EQ (Step (0.0, false), VXDAudioProcessor::transportStopped);
    // The transport was already paused, yet the jump from 5 to 0 is reported as a stop and turns
    // the 2 into 0.
    EXPECT_EQ (Transport(), 0.0f);

    // Any other move while stopped changes nothing in the transport.
    Set (ParameterIds::play, 5.0f);
    // The 5 just written is none of the values the transitions above leave behind (0, 1 and 2), so
    // reading it back shows that the move to 3 wrote nothing.
    EXPECT_EQ (Step (3.0, false), VXDAudioProcessor::transportUnchanged);
    EXPECT_EQ (Transport(), 5.0f);
}

TEST_F (ProcessorPlayPositionTest, StoppingWithThePositionResetToZeroStops)
{
    Set (P::followHostTempo, 0.0f);
    Step (8.0, true);
    // Play and position change in the same step here, from playing at 8 to stopped at 0. The
    // result is a full stop at once, without passing through the pause that stopping in place
    // gives.
    EXPECT_EQ (Step (0.0, false), VXDAudioProcessor::transportStopped);
    EXPECT_EQ (Transport(), 0.0f) << "PlayStop (true)";
}

TEST_F (ProcessorPlayPositionTest, WithoutTransportFollowingOnlyThePositionRecordChanges)
{
    Set (P::followHostTransport, 0.0f);
    // The switch is off, so the running head starts nothing, but its position is still recorded
    // for readers of GetPlayPosition.
    EXPECT_EQ (Step (4.0, true), VXDAudioProcessor::transportUnchanged);
    EXPECT_FALSE (processor->Kernel().IsPlaying());
    EXPECT_EQ (processor->GetPlayPosition().ppqPosition, 4.0);
}

TEST_F (ProcessorPlayPositionTest, APreRollCountsAsStoppedWhileFollowingTheTempo)
{
    Set (P::followHostTempo, 1.0f);
    // The head says it is playing at -1, before the start of the song. The engine stays stopped,
    // yet the tempo of 90 is already taken over.
    EXPECT_EQ (Step (-1.0, true, 90.0), VXDAudioProcessor::transportUnchanged);
    EXPECT_FALSE (processor->Kernel().IsPlaying());
    EXPECT_EQ (processor->Kernel().GetTempo(), 90.0f) << "the tempo follows the host";

    // Passing zero is what starts the engine. The tempo changes to 91 in the same step, so
    // following is seen to continue past the pre-roll.
    EXPECT_EQ (Step (0.5, true, 91.0), VXDAudioProcessor::transportStarted);
    EXPECT_EQ (processor->Kernel().GetTempo(), 91.0f);
}

TEST_F (ProcessorPlayPositionTest, TheTempoIsLeftAloneWithoutTempoFollowing)
{
    Set (P::followHostTempo, 0.0f);
    // 133 differs from the head's 90, so a tempo taken over by mistake would show.
    processor->Kernel().SetTempo (133.0f);
    Step (1.0, true, 90.0);
    EXPECT_EQ (processor->Kernel().GetTempo(), 133.0f);
}

TEST_F (ProcessorPlayPositionTest, WhenTheHostsTempoIsLetGoTheProjectsOwnTempoReturns)
{
    // The project's tempo, as a loaded project's settings record holds it.
    ModuleInstance* settings = processor->Kernel().GetGlobalInstanceRecord (VXDGlobalInstances::kernelSettings);
    // The record is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_NE (settings, nullptr);
    ModuleStateWords (*settings).SetFloat (GlobalKernelSettingsWords::tempo, 104.0f);

    Set (P::followHostTempo, 1.0f);
    Step (1.0, true, 160.0);
    EXPECT_EQ (processor->Kernel().GetTempo(), 160.0f) << "the host leads";

    Set (P::followHostTempo, 0.0f);
    // The head still reports 160. The first step after the switch goes off brings back 104 from
    // the settings record, not the last followed tempo.
    Step (1.5, true, 160.0);
    EXPECT_EQ (processor->Kernel().GetTempo(), 104.0f) << "the project's own";

    // Once let go, a tempo set otherwise (the tempo knob, a tap) stays.
    processor->Kernel().SetTempo (133.0f);
    // The return happens once, at the change of the switch. A second step with it still off must
    // not write 104 over the 133.
    Step (2.0, true, 160.0);
    EXPECT_EQ (processor->Kernel().GetTempo(), 133.0f);
}

TEST_F (ProcessorPlayPositionTest, LeavingTheReceivedClockReturnsToTheTempoALoadedProjectHolds)
{
    // A loaded project's settings record holds 104 BPM; the received clock had 99.
    Set (P::followHostTempo, 0.0f);
    ModuleInstance* settings = processor->Kernel().GetGlobalInstanceRecord (VXDGlobalInstances::kernelSettings);
    ASSERT_NE (settings, nullptr);
    ModuleStateWords (*settings).SetFloat (GlobalKernelSettingsWords::tempo, 104.0f);
    processor->Kernel().SetTempo (99.0f);

    // Send the clock instead of following one, as the editor writes it.
    processor->SetParameterWithFlags (P::clockMode, 2.0f, ParameterSetFlags { false, true });
    // The tempo is checked after a rendered block, which gives the kernel the chance to act on the
    // change.
    Render (*processor, 64);
    EXPECT_EQ (processor->Kernel().GetTempo(), 104.0f);
}

TEST_F (ProcessorPlayPositionTest, TheReceivedMidiClockDrivesTheTransportInClockMode)
{
    // Three switches together put the received clock in charge. ProcessPlayPos is then called
    // directly and not through Step, because the bytes and their times drive the transport here.
    Set (ParameterIds::syncMode, 1.0f);
    Set (P::clockMode, 1.0f);
    Set (ParameterIds::clockInSyncMode, 1.0f);
    VXDMidiClockInManager& clock = *processor->GetMidiClockInManager();

    clock.HandleRealtimeByte (0xFA, 1.0);
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportStarted);
    EXPECT_TRUE (processor->Kernel().IsPlaying());
    // A start byte leaves the position just below zero, so that the first clock, tick 0 below,
    // lands exactly on 0 and counts as a beat.
    EXPECT_EQ (processor->Kernel().GetPosition(), -0.000001);

    // Clocks at 120 beats per minute, one per block: the position runs in
    // 24ths of a quarter and the first clock is a beat.
    for (int tick = 0; tick < 24; ++tick)
    {
        // The second argument is the arrival time in seconds. At 120 beats per minute clocks are
        // 60 / (120 * 24), about 0.02083 s, apart, so tick 23 arrives at about 1.479 s and moves
        // the position to 23 / 24.
        clock.HandleRealtimeByte (0xF8, 1.0 + tick * 60.0 / (120.0 * 24.0));
        EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportUnchanged);
        EXPECT_NEAR (processor->Kernel().GetPosition(), tick / 24.0, 1e-9) << "tick " << tick;
    }
    // Nothing told the engine this tempo; it is worked out from the spacing of the clocks, hence
    // the tolerance.
    EXPECT_NEAR (processor->GetEngineData()->tempo, 120.0f, 0.01f);
    EXPECT_EQ (processor->GetPlayPosition().timeSigNumerator, 4);

    clock.HandleRealtimeByte (0xFC, 2.0);
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportStopped);
    EXPECT_EQ (Transport(), 2.0f) << "a clock stop pauses";
}

TEST_F (ProcessorPlayPositionTest, ClockModeWithoutClockTransportReportsThePlayState)
{
    Set (ParameterIds::syncMode, 1.0f);
    Set (P::clockMode, 0.0f);
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportStopped);
    processor->Kernel().Locate (0.0);
    // Locating to zero is enough to turn the answer from stopped to started, with no clock byte
    // involved.
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportStarted);
}

TEST_F (ProcessorPlayPositionTest, AnAudioExportDropsTheQueuedClockEvents)
{
    Set (ParameterIds::syncMode, 1.0f);
    Set (P::clockMode, 1.0f);
    Set (ParameterIds::clockInSyncMode, 1.0f);
    processor->GetMidiClockInManager()->HandleRealtimeByte (0xFA, 1.0);
    processor->SetExportRunning (true);
    // This call, made while the export runs, is what discards the waiting start byte. Without it
    // the byte would still be queued when the export ends.
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportUnchanged);
    processor->SetExportRunning (false);
    EXPECT_EQ (processor->ProcessPlayPos(), VXDAudioProcessor::transportUnchanged) << "the start was dropped";
    EXPECT_FALSE (processor->Kernel().IsPlaying());
}

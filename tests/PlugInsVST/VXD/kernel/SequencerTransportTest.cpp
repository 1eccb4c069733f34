// The transport driven through the engine: MIDI clock output, tempo nudge,
// clock following, beats, stop at end, host positions.

#include "SequencerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace NORVELL_VEXEL;
using S = ClockOutStateMachine::State;

namespace
{
constexpr uint8_t clockByte = MidiClockOutQueue::clockByte;
constexpr uint8_t startByte = MidiClockOutQueue::startByte;
constexpr uint8_t stopByte = MidiClockOutQueue::stopByte;
constexpr uint8_t continueByte = MidiClockOutQueue::continueByte;
// Values the tests put into the clockMode parameter, which is held as a float. The test that
// switches the output off presets 0 instead.
constexpr float sendClock = 2.0f;
constexpr float followClock = 1.0f;

// Keeps the order in which the bytes were recorded, so a caller can check that Start precedes the
// pulse of the same block. A block that sent nothing gives an empty vector.
std::vector<uint8_t> BytesOfBlock (const FakeSequencerKernel& kernel, int block)
{
    std::vector<uint8_t> bytes;
    for (const auto& b : kernel.clockBytes)
        if (b.block == block)
            bytes.push_back (b.byte);
    return bytes;
}

// Scans in recorded order and gives -1 when no block from `from` onwards holds the byte. Tests use
// that -1 to prove that a byte was not sent.
int FirstBlockWith (const FakeSequencerKernel& kernel, uint8_t byte, int from = 0)
{
    for (const auto& b : kernel.clockBytes)
        if (b.byte == byte && b.block >= from)
            return b.block;
    return -1;
}

// Runs blocks until the clock machine leaves `state` (at most `limit` blocks).
int RunWhileIn (SequencerRig& rig, S state, int limit = 100)
{
    // The state is tested before a block is run, so a machine that is not in `state` runs no block
    // and returns 0. Afterwards kernel.block - 1 is the block in which the state was left.
    // Reaching the limit ends the loop without failing, so callers check the new state themselves.
    int n = 0;
    while (rig.engine->GetClockState() == state && n < limit)
    {
        rig.RunBlock();
        ++n;
    }
    return n;
}
} // namespace

TEST (SequencerTransportTest, ClockOutputStartsOnTheFirstDueTickAndStopsAtOnce)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::clockMode, sendClock);
    // A tick at 120 BPM lasts 22050 / 24 = 918.75 frames, or about 28.7 blocks of 32 frames, so 40
    // blocks are long enough for a pulse to fall due while stopped.
    rig.RunBlocks (40);
    EXPECT_EQ (rig.engine->GetClockState(), S::stoppedClockOn);
    for (const auto& b : rig.kernel.clockBytes)
        EXPECT_EQ (b.byte, clockByte);             // pulses only: no Start while stopped
    // Drops the pulses sent while stopped, so that the counts below see nothing from before play.
    rig.kernel.clockBytes.clear();

    rig.Play();
    rig.RunBlock();
    EXPECT_EQ (rig.engine->GetClockState(), S::startPending);
    const int waited = RunWhileIn (rig, S::startPending);
    EXPECT_LT (waited, 30);                         // a tick is due at least every 29 blocks at 120 BPM
    // kernel.block has already moved on to the next block, so the block that left startPending is
    // one less.
    const int startBlock = rig.kernel.block - 1;
    EXPECT_EQ (BytesOfBlock (rig.kernel, startBlock), (std::vector<uint8_t> { startByte, clockByte }));
    EXPECT_EQ (rig.engine->GetClockState(), S::playingClockOn);

    // 24 pulses per beat, one per block at most: a beat (689 blocks) later about 24 more.
    rig.RunBlocks (689);
    int pulses = 0;
    // The comparison is strict because the pulse sent together with Start belongs to the beat's
    // beginning and is not one of the 24 that follow.
    for (const auto& b : rig.kernel.clockBytes)
        pulses += b.byte == clockByte && b.block > startBlock ? 1 : 0;
    // 689 blocks are 22048 frames, two short of a beat, so the last pulse may fall on either side
    // of the end. The tolerance of 1 covers that.
    EXPECT_NEAR (pulses, 24, 1);
    // Two bytes are the most a block may carry here: one transport byte and one pulse.
    for (int block = startBlock; block < rig.kernel.block; ++block)
        EXPECT_LE (BytesOfBlock (rig.kernel, block).size(), 2u);

    // Unlike Start and Pause, Stop has no pending state: the byte goes out in the next block and
    // the position returns to 0 in that same block.
    rig.Stop();
    rig.RunBlock();
    const auto stopped = BytesOfBlock (rig.kernel, rig.kernel.block - 1);
    // Must be an ASSERT, since front() on an empty vector is undefined. Only the first byte is
    // compared because a pulse may follow it in the same block.
    ASSERT_FALSE (stopped.empty());
    EXPECT_EQ (stopped.front(), stopByte);
    EXPECT_EQ (rig.engine->GetClockState(), S::stoppedClockOn);
    EXPECT_EQ (rig.engine->GetCurrentStep(), 0);
    EXPECT_EQ (rig.engine->GetPosition(), 0.0);
}

TEST (SequencerTransportTest, PauseWaitsForATickThenContinueDoesToo)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::clockMode, sendClock);
    rig.RunBlocks (5);
    rig.Play();
    // Two waits are needed, as play first has to be picked up (stoppedClockOn to startPending) and
    // then has to meet a tick (startPending to playingClockOn).
    RunWhileIn (rig, S::stoppedClockOn);
    RunWhileIn (rig, S::startPending);
    rig.RunBlocks (300);

    rig.Pause();
    rig.RunBlock();
    EXPECT_EQ (rig.engine->GetClockState(), S::pausePending);
    // Read while the pause is still pending, so the strict comparison below fails if the position
    // freezes before the tick arrives.
    const double before = rig.engine->GetPosition();
    RunWhileIn (rig, S::pausePending);
    EXPECT_GT (rig.engine->GetPosition(), before);   // it keeps running until the tick
    const int stopBlock = FirstBlockWith (rig.kernel, stopByte);
    // The search starts at block 0, so this also proves that no Stop was sent earlier than the
    // block that left pausePending.
    EXPECT_EQ (stopBlock, rig.kernel.block - 1);
    EXPECT_EQ (rig.engine->GetClockState(), S::pausedClockOn);

    const double held = rig.engine->GetPosition();
    // Marks where the bytes sent during the pause begin; the earlier Start and Stop would fail the
    // pulse check below.
    const size_t bytesBefore = rig.kernel.clockBytes.size();
    rig.RunBlocks (100);
    EXPECT_EQ (rig.engine->GetPosition(), held);
    for (size_t i = bytesBefore; i < rig.kernel.clockBytes.size(); ++i)
        EXPECT_EQ (rig.kernel.clockBytes[i].byte, clockByte);  // pulses go on while paused

    rig.Play();
    rig.RunBlock();
    EXPECT_EQ (rig.engine->GetClockState(), S::continuePending);
    RunWhileIn (rig, S::continuePending);
    EXPECT_EQ (FirstBlockWith (rig.kernel, continueByte), rig.kernel.block - 1);
    EXPECT_EQ (rig.engine->GetClockState(), S::playingClockOn);
    EXPECT_GE (rig.engine->GetPosition(), held);   // continues, no rewind
    // The first Start came before stopBlock, so the search begins there. Finding none shows that
    // resuming sends Continue in place of Start.
    EXPECT_EQ (FirstBlockWith (rig.kernel, startByte, stopBlock), -1);
}

TEST (SequencerTransportTest, ClockOutputOffReturnsToTheMatchingStateSilently)
{
    // The states are reached one after another, so the later cases pass through the earlier ones:
    // paused needs playing first, and playing needs the start tick.
    struct Case { S on; S off; };
    const Case cases[] = {
        { S::stoppedClockOn, S::stoppedClockOff },
        { S::playingClockOn, S::playingClockOff },
        { S::pausedClockOn, S::pausedClockOff },
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.kernel.Preset (ParameterIds::clockMode, sendClock);
        rig.RunBlocks (3);
        if (c.on != S::stoppedClockOn)
        {
            rig.Play();
            RunWhileIn (rig, S::stoppedClockOn);
            RunWhileIn (rig, S::startPending);
            rig.RunBlocks (50);
        }
        if (c.on == S::pausedClockOn)
        {
            rig.Pause();
            // One block lets the engine take up the pause. Without it the state would still be
            // playingClockOn, and the wait for pausePending would return at once.
            rig.RunBlock();
            RunWhileIn (rig, S::pausePending);
        }
        ASSERT_EQ (rig.engine->GetClockState(), c.on);
        const size_t sent = rig.kernel.clockBytes.size();
        rig.kernel.Preset (ParameterIds::clockMode, 0.0f);
        // 60 blocks span about two ticks of 28.7 blocks, so an output that was still on would have
        // added pulses to the count.
        rig.RunBlocks (60);
        EXPECT_EQ (rig.engine->GetClockState(), c.off);
        EXPECT_EQ (rig.kernel.clockBytes.size(), sent);
    }
}

TEST (SequencerTransportTest, TempoNudgeDecaysOneStepAtATimeWhilePlaying)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::tempoNudge, 1.5f);
    rig.RunBlocks (1);
    EXPECT_FLOAT_EQ (rig.kernel.GetParameter (ParameterIds::tempoNudge), 1.4f);  // stopped: every block

    // The stopped block above has already moved the value to 1.4, so it is set back to 1.5 and the
    // recorded writes are dropped before play starts.
    rig.kernel.Preset (ParameterIds::tempoNudge, 1.5f);
    rig.kernel.writes.clear();
    rig.Play();
    rig.RunBlocks (600);

    const auto nudges = rig.kernel.WritesOf (ParameterIds::tempoNudge);
    ASSERT_GE (nudges.size(), 4u);
    float expected = 1.5f;
    for (size_t i = 0; i < 4; ++i)
    {
        // The distance from 1 shrinks by a fifth with each write: 1.5 gives 1 + 0.5 * 0.8 = 1.4,
        // then 1.32, 1.256 and 1.2048.
        expected = 1.0f - (1.0f - expected) * 0.8f;
        EXPECT_FLOAT_EQ (nudges[i].value, expected) << i;
    }
    EXPECT_FLOAT_EQ (nudges[0].value, 1.4f);
    EXPECT_FLOAT_EQ (nudges[1].value, 1.32f);
    // After play, once per step: the steps are shorter while nudged.
    for (size_t i = 2; i < 4; ++i)
    {
        // A step without nudge lasts 689 / 4, about 172 blocks, and at a nudge of 1.5 about 115.
        // The bounds enclose that range. The gap between the first two writes is left unchecked.
        const int gap = nudges[i].block - nudges[i - 1].block;
        EXPECT_GT (gap, 110);
        EXPECT_LT (gap, 172);
    }
}

TEST (SequencerTransportTest, AnUnsetNudgeLeavesTheTempoAlone)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::tempoNudge, 0.0f);   // a fresh store holds 0
    rig.Play();
    rig.RunBlocks (689);
    // Taken as a real value, 0 would decay to 1 - 1 * 0.8 = 0.2 and be written back. An empty list
    // shows that 0 counts as unset.
    EXPECT_TRUE (rig.kernel.WritesOf (ParameterIds::tempoNudge).empty());
    EXPECT_NEAR (rig.engine->GetPosition(), 1.0, 0.01);   // one beat at 120 BPM
}

TEST (SequencerTransportTest, FollowingTheMidiClockNeverPassesABeatBeforeItsPulse)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::clockMode, followClock);
    rig.kernel.midiClockTempo = 120.0f;
    rig.Play();
    rig.RunBlock (true, true);         // the clock's Start: its first quarter is beat 0
    EXPECT_EQ (rig.engine->GetPosition(), 0.0);
    double highest = -1.0;
    // 2000 blocks are about 2.9 beats at 120 BPM, so a transport that ran freely would be well
    // past beat 1.
    for (int i = 0; i < 2000; ++i)
    {
        rig.RunBlock();
        highest = std::max (highest, rig.engine->GetPosition());
    }
    EXPECT_LT (highest, 1.0);
    EXPECT_GT (highest, 1.0 - 1e-6);   // it waits just before the beat

    rig.RunBlock (true);               // the quarter pulse
    // Exact equality holds because the pulse puts the position on the beat itself, while the run
    // before it stopped just short.
    EXPECT_EQ (rig.engine->GetPosition(), 1.0);
    for (int i = 0; i < 2000; ++i)
    {
        rig.RunBlock();
        EXPECT_LT (rig.engine->GetPosition(), 2.0);
    }
}

TEST (SequencerTransportTest, BeatsFallOnQuarterNotesAndMidStepAtHalfStepsPerBeat)
{
    struct Case { uint8_t resolution; int blocks; int beats; int downbeats; };
    // 4 steps per beat: beats on steps 0, 4, 8, 12 of a pass; half a step per
    // beat: a beat at every half step, the downbeat only on beat value 0.
    const Case cases[] = { { 5, 2756, 4, 0 }, { 0, 16 * 1378, 32, 1 } };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.Header (0, 0).resolution = c.resolution;
        rig.engine->BindParameterReader();
        rig.RunBlocks (2);
        rig.Play();
        int beats = 0, downbeats = 0;
        for (int i = 0; i < c.blocks; ++i)
        {
            const auto report = rig.RunBlock();
            beats += report.beat ? 1 : 0;
            downbeats += report.downbeat ? 1 : 0;
        }
        EXPECT_EQ (beats, c.beats) << (int) c.resolution;
        EXPECT_EQ (downbeats, c.downbeats) << (int) c.resolution;
    }
}

TEST (SequencerTransportTest, StopAtEndHaltsAtTheFirstWrapUntilRearmed)
{
    SequencerRig rig;
    for (int s = 0; s < 16; ++s)
        rig.Trig (1, s, 100);
    rig.engine->SetStopAtEnd (true);
    rig.Play();
    // Twice the length of a 16-step pass, so without the halt the second pass would add 16 more
    // notes to the 16 expected.
    rig.RunBlocks (2756 * 2);
    EXPECT_TRUE (rig.engine->IsStoppedAtEnd());
    EXPECT_EQ (rig.kernel.NoteOns (1).size(), 16u);

    rig.engine->SetStopAtEnd (false);
    rig.engine->ResetFlags();
    // Play is not called again: clearing the flags is enough to run on. 200 blocks reach past one
    // step of 172 blocks, so steps 0 and 1 sound and 16 notes become 18.
    rig.RunBlocks (200);
    EXPECT_FALSE (rig.engine->IsStoppedAtEnd());
    EXPECT_EQ (rig.kernel.NoteOns (1).size(), 18u);
}

TEST (SequencerTransportTest, HostPositionJumpsStartTheStepAtOnce)
{
    SequencerRig rig;
    rig.Trig (2, 8, 100);
    rig.Play();
    // 100 blocks stay inside step 0, which lasts about 172, so reaching step 8 in the next block
    // can come from the jump alone.
    rig.RunBlocks (100);
    rig.engine->SetPosition (2.0, false);   // beat 2 = step 8
    EXPECT_TRUE (rig.engine->WasPositionReceived());
    rig.RunBlock();
    EXPECT_EQ (rig.engine->GetCurrentStep(), 8);
    const auto ons = rig.kernel.NoteOns (2);
    ASSERT_EQ (ons.size(), 1u);
    // Blocks 0 to 99 have run, so 100 is the first block after the jump: the trig sounds there
    // without waiting for a step boundary.
    EXPECT_EQ (ons[0].block, 100);

    // Positions that are stale, negative, not numbers or arrive while stopped are ignored.
    const double ignored[] = { 2.0, -1.0, std::nan (""), INFINITY };
    for (double position : ignored)
    {
        const double before = rig.engine->GetRunningPosition();
        rig.engine->SetPosition (position, false);
        EXPECT_EQ (rig.engine->GetRunningPosition(), before);
    }
    rig.Stop();
    rig.RunBlock();
    rig.engine->SetPosition (5.0, false);
    EXPECT_EQ (rig.engine->GetRunningPosition(), 0.0);
}

TEST (SequencerTransportTest, TheTickCounterRunsInEveryState)
{
    SequencerRig rig;
    // Frames per block times ticks per second, divided by the sample rate: 32 * 48 / 44100, about
    // 0.0348 ticks.
    const double perBlock = 32.0 * 120.0 * 24.0 / (44100.0 * 60.0);
    rig.RunBlocks (10);
    EXPECT_NEAR (rig.engine->GetTickCounter(), 10 * perBlock, 1e-9);
    rig.Play();
    rig.RunBlocks (10);
    EXPECT_NEAR (rig.engine->GetTickCounter(), 20 * perBlock, 1e-9);
}

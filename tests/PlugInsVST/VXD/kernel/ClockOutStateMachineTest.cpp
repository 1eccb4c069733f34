/*
 * Checks how transport requests, clock switching and ticks together decide what the MIDI clock
 * output does, and that its bytes pass through a bounded queue unharmed. The machine's state
 * cannot be assumed, only reached: a row of the table first drives a new machine into its starting
 * state with real steps, then makes one more step and compares the new state and everything that
 * step returned. Requests are 0 for stop, 1 for play and 2 for pause. The queue is tested on its
 * own, filled to the brim, emptied and used again.
 */
#include "VXD/kernel/ClockOutStateMachine.h"
#include "VXD/kernel/MidiClockOutQueue.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using M = ClockOutStateMachine::Motion;
using S = ClockOutStateMachine::State;

namespace
{
enum Change { none, toPlay, toPause, toStop, onRequest, offRequest };

// One step of the machine: the state before it, what happens in it, then the state and outputs
// expected after it. A byte of 0 means that nothing is sent.
struct Row
{
    S from;
    Change change;     // onRequest / offRequest: clock output switched on / off
    bool tick;
    S to;
    M motion;
    bool resync;
    uint8_t byte;
};

// Drives a machine into `state` through its own transitions.
ClockOutStateMachine MachineIn (S state)
{
    ClockOutStateMachine machine;
    // No call below passes a tick. A tick would carry a pending state on to the next one, so the
    // machine could not be left in startPending, pausePending or continuePending.
    auto step = [&machine] (int request, bool changed, bool on, bool off, bool tick) {
        ClockOutStateMachine::Inputs in;
        in.request = request;
        in.changed = changed;
        in.justOn = on;
        in.justOff = off;
        in.tickDue = tick;
        machine.Step (in);
    };
    // The order of the steps picks the state. Clock on and then play waits in startPending, while
    // play and then clock on goes straight to playingClockOn. Likewise play after a pause with the
    // clock on leads to continuePending, not startPending.
    switch (state)
    {
        case S::stoppedClockOff: break;
        case S::playingClockOff: step (1, true, false, false, false); break;
        case S::pausedClockOff: step (1, true, false, false, false); step (2, true, false, false, false); break;
        case S::stoppedClockOn: step (0, false, true, false, false); break;
        case S::startPending: step (0, false, true, false, false); step (1, true, false, false, false); break;
        case S::playingClockOn: step (1, true, false, false, false); step (1, false, true, false, false); break;
        case S::pausePending: step (1, true, false, false, false); step (1, false, true, false, false); step (2, true, false, false, false); break;
        case S::pausedClockOn: step (1, true, false, false, false); step (2, true, false, false, false); step (2, false, true, false, false); break;
        case S::continuePending:
            step (1, true, false, false, false); step (2, true, false, false, false); step (2, false, true, false, false);
            step (1, true, false, false, false);
            break;
    }
    // Catches a wrong path here, so that a failure is not mistaken for one in the row under test.
    EXPECT_EQ (machine.GetState(), state);
    return machine;
}

// The request is a level that is passed in at each step, not an event. When only the clock
// switches or nothing happens, it must go on matching the state: pausePending still asks for 2,
// continuePending for 1.
int RequestOf (S state, Change change)
{
    switch (change)
    {
        case toPlay: return 1;
        case toPause: return 2;
        case toStop: return 0;
        default: break;
    }
    switch (state)
    {
        case S::playingClockOff: case S::startPending: case S::playingClockOn: case S::continuePending: return 1;
        case S::pausedClockOff: case S::pausePending: case S::pausedClockOn: return 2;
        default: return 0;
    }
}
} // namespace

TEST (ClockOutStateMachineTest, EveryRowOfTheTransportTable)
{
    constexpr uint8_t start = MidiClockOutQueue::startByte, stop = MidiClockOutQueue::stopByte, cont = MidiClockOutQueue::continueByte;
    // Pending states wait for a tick: startPending holds without one, and with one runs and sends
    // the start byte. pausePending keeps running until its tick, then holds and sends stop. A
    // change in the same step wins over the tick, so play in pausePending returns to
    // playingClockOn with no byte sent. A stop from playingClockOn sends its byte without waiting.
    // Resync comes only in the three rows that switch the clock on.
    const Row rows[] = {
        { S::stoppedClockOff, onRequest, false, S::stoppedClockOn, M::rewind, true, 0 },
        { S::stoppedClockOff, toPlay, false, S::playingClockOff, M::run, false, 0 },
        { S::stoppedClockOff, none, true, S::stoppedClockOff, M::rewind, false, 0 },
        { S::pausedClockOff, onRequest, false, S::pausedClockOn, M::hold, true, 0 },
        { S::pausedClockOff, toStop, false, S::stoppedClockOff, M::rewind, false, 0 },
        { S::pausedClockOff, toPlay, false, S::playingClockOff, M::run, false, 0 },
        { S::pausedClockOff, none, false, S::pausedClockOff, M::hold, false, 0 },
        { S::playingClockOff, onRequest, false, S::playingClockOn, M::run, true, 0 },
        { S::playingClockOff, toPause, false, S::pausedClockOff, M::hold, false, 0 },
        { S::playingClockOff, toStop, false, S::stoppedClockOff, M::rewind, false, 0 },
        { S::playingClockOff, none, true, S::playingClockOff, M::run, false, 0 },
        { S::stoppedClockOn, offRequest, false, S::stoppedClockOff, M::rewind, false, 0 },
        { S::stoppedClockOn, toPlay, true, S::startPending, M::hold, false, 0 },
        { S::stoppedClockOn, none, true, S::stoppedClockOn, M::rewind, false, 0 },
        { S::startPending, offRequest, true, S::playingClockOff, M::run, false, 0 },
        { S::startPending, toStop, true, S::stoppedClockOn, M::rewind, false, 0 },
        { S::startPending, none, false, S::startPending, M::hold, false, 0 },
        { S::startPending, none, true, S::playingClockOn, M::run, false, start },
        { S::playingClockOn, offRequest, true, S::playingClockOff, M::run, false, 0 },
        { S::playingClockOn, toStop, false, S::stoppedClockOn, M::rewind, false, stop },
        { S::playingClockOn, toPause, true, S::pausePending, M::run, false, 0 },
        { S::playingClockOn, none, true, S::playingClockOn, M::run, false, 0 },
        { S::pausePending, offRequest, true, S::pausedClockOff, M::hold, false, 0 },
        { S::pausePending, toPlay, true, S::playingClockOn, M::run, false, 0 },
        { S::pausePending, toStop, true, S::stoppedClockOn, M::rewind, false, 0 },
        { S::pausePending, none, false, S::pausePending, M::run, false, 0 },
        { S::pausePending, none, true, S::pausedClockOn, M::hold, false, stop },
        { S::pausedClockOn, offRequest, false, S::pausedClockOff, M::hold, false, 0 },
        { S::pausedClockOn, toPlay, true, S::continuePending, M::hold, false, 0 },
        { S::pausedClockOn, toStop, false, S::stoppedClockOn, M::rewind, false, 0 },
        { S::pausedClockOn, none, true, S::pausedClockOn, M::hold, false, 0 },
        { S::continuePending, offRequest, true, S::playingClockOff, M::run, false, 0 },
        { S::continuePending, toStop, true, S::stoppedClockOn, M::rewind, false, 0 },
        { S::continuePending, none, false, S::continuePending, M::hold, false, 0 },
        { S::continuePending, none, true, S::playingClockOn, M::run, false, cont },
    };
    for (const auto& row : rows)
    {
        ClockOutStateMachine machine = MachineIn (row.from);
        ClockOutStateMachine::Inputs in;
        in.request = RequestOf (row.from, row.change);
        // Marks transport changes alone; switching the clock is reported through justOn and
        // justOff instead.
        in.changed = row.change == toPlay || row.change == toPause || row.change == toStop;
        in.justOn = row.change == onRequest;
        in.justOff = row.change == offRequest;
        in.tickDue = row.tick;
        const auto out = machine.Step (in);
        // The row's index in the table, counted from 0, to find it from a failure message.
        const int line = (int) (&row - rows);
        EXPECT_EQ (machine.GetState(), row.to) << "row " << line;
        EXPECT_EQ (out.motion, row.motion) << "row " << line;
        EXPECT_EQ (out.resync, row.resync) << "row " << line;
        EXPECT_EQ (out.realTimeByte, row.byte) << "row " << line;
    }
}

TEST (MidiClockOutQueueTest, CarriesBytesInOrderAndRefusesWhenFull)
{
    MidiClockOutQueue queue;
    uint8_t byte = 0;
    EXPECT_FALSE (queue.Pop (byte));
    // Alternating two bytes makes a lost or doubled record show up as a mismatch when they are
    // read back.
    for (int i = 0; i < MidiClockOutQueue::recordCount; ++i)
        EXPECT_TRUE (queue.Push (i % 2 == 0 ? MidiClockOutQueue::clockByte : MidiClockOutQueue::startByte)) << i;
    // The refused byte must leave no trace: the loop below still finds the first 64 in order, and
    // the pop after it finds nothing.
    EXPECT_FALSE (queue.Push (MidiClockOutQueue::stopByte));   // 64 records, no more
    for (int i = 0; i < MidiClockOutQueue::recordCount; ++i)
    {
        ASSERT_TRUE (queue.Pop (byte));
        EXPECT_EQ (byte, i % 2 == 0 ? MidiClockOutQueue::clockByte : MidiClockOutQueue::startByte);
    }
    EXPECT_FALSE (queue.Pop (byte));
    // Once emptied, the queue has to take records again although all its places have been used.
    EXPECT_TRUE (queue.Push (MidiClockOutQueue::continueByte));
    ASSERT_TRUE (queue.Pop (byte));
    EXPECT_EQ (byte, MidiClockOutQueue::continueByte);
}

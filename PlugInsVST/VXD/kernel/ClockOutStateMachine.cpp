/*
 * Decides, once per block, how the transport moves and which MIDI real-time byte goes out. Step
 * combines the stored state with the block's inputs, stores the next state and returns an Outcome.
 * In each state the clock output being switched is tested first, then the play request, and in the
 * pending states the due tick last. The state is all that is kept between calls, so no block may
 * be left out.
 */
#include "ClockOutStateMachine.h"

#include "MidiClockOutQueue.h"

namespace NORVELL_VEXEL
{
namespace
{
    using Motion = ClockOutStateMachine::Motion;
    using Outcome = ClockOutStateMachine::Outcome;

    Outcome Make (Motion motion, bool resync = false, uint8_t byte = 0) noexcept
    {
        Outcome outcome;
        outcome.motion = motion;
        outcome.resync = resync;
        outcome.realTimeByte = byte;
        return outcome;
    }
} // namespace

ClockOutStateMachine::Outcome ClockOutStateMachine::Step (const Inputs& in) noexcept
{
    // A request counts in the block where it changes; a play request that merely stays on has no
    // further effect.
    const bool toPlay = in.changed && in.request == playRequest;
    const bool toPause = in.changed && in.request == pauseRequest;
    const bool toStop = in.changed && in.request == stopRequest;

    switch (state)
    {
        case stoppedClockOff:
            // Switching the output on asks for a resync, since the tick counter has to be set from
            // the position before pulses can match it.
            if (in.justOn)  { state = stoppedClockOn; return Make (Motion::rewind, true); }
            if (toPlay)     { state = playingClockOff; return Make (Motion::run); }
            return Make (Motion::rewind);

        case pausedClockOff:
            if (in.justOn)  { state = pausedClockOn; return Make (Motion::hold, true); }
            if (toStop)     { state = stoppedClockOff; return Make (Motion::rewind); }
            if (toPlay)     { state = playingClockOff; return Make (Motion::run); }
            return Make (Motion::hold);

        case playingClockOff:
            if (in.justOn)  { state = playingClockOn; return Make (Motion::run, true); }
            if (toPause)    { state = pausedClockOff; return Make (Motion::hold); }
            if (toStop)     { state = stoppedClockOff; return Make (Motion::rewind); }
            return Make (Motion::run);

        case stoppedClockOn:
            if (in.justOff) { state = stoppedClockOff; return Make (Motion::rewind); }
            if (toPlay)     { state = startPending; return Make (Motion::hold); }
            return Make (Motion::rewind);

        case startPending:
            if (in.justOff) { state = playingClockOff; return Make (Motion::run); }
            // Start has not been sent yet, so going back needs no Stop byte.
            if (toStop)     { state = stoppedClockOn; return Make (Motion::rewind); }
            if (! in.tickDue) return Make (Motion::hold);
            state = playingClockOn;
            return Make (Motion::run, false, MidiClockOutQueue::startByte);

        case playingClockOn:
            if (in.justOff) { state = playingClockOff; return Make (Motion::run); }
            // A stop acts in this very block and sends its byte without looking at tickDue, while
            // a pause goes through pausePending.
            if (toStop)     { state = stoppedClockOn; return Make (Motion::rewind, false, MidiClockOutQueue::stopByte); }
            if (toPause)    { state = pausePending; return Make (Motion::run); }
            return Make (Motion::run);

        case pausePending:
            if (in.justOff) { state = pausedClockOff; return Make (Motion::hold); }
            // The Stop byte is still unsent, so the pause is cancelled without telling the
            // receiver.
            if (toPlay)     { state = playingClockOn; return Make (Motion::run); }
            if (toStop)     { state = stoppedClockOn; return Make (Motion::rewind); }
            // The position keeps running until the tick, so that the pause falls on it.
            if (! in.tickDue) return Make (Motion::run);
            state = pausedClockOn;
            // MIDI has no pause message: a pause is sent as Stop, and resuming from it as
            // Continue.
            return Make (Motion::hold, false, MidiClockOutQueue::stopByte);

        case pausedClockOn:
            if (in.justOff) { state = pausedClockOff; return Make (Motion::hold); }
            if (toPlay)     { state = continuePending; return Make (Motion::hold); }
            if (toStop)     { state = stoppedClockOn; return Make (Motion::rewind); }
            return Make (Motion::hold);

        case continuePending:
            if (in.justOff) { state = playingClockOff; return Make (Motion::run); }
            // The receiver was already stopped when the pause took effect, so nothing is sent.
            if (toStop)     { state = stoppedClockOn; return Make (Motion::rewind); }
            if (! in.tickDue) return Make (Motion::hold);
            state = playingClockOn;
            return Make (Motion::run, false, MidiClockOutQueue::continueByte);
    }

    // Unreachable for a valid state; a corrupt one starts over stopped.
    state = stoppedClockOff;
    return Make (Motion::rewind);
}
} // namespace NORVELL_VEXEL

#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The transport's nine states, which keep the MIDI clock output in step with
    play, pause and stop. A change of play request while clock output is on
    waits for the next due clock tick, so Start, Stop and Continue always land
    on a tick. */
class ClockOutStateMachine
{
public:
    enum State : int
    {
        stoppedClockOff = 0,
        pausedClockOff = 1,
        playingClockOff = 2,
        stoppedClockOn = 3,
        startPending = 4,
        playingClockOn = 5,
        pausePending = 6,
        pausedClockOn = 7,
        continuePending = 8
    };

    /** What the transport does with its position in this block. */
    enum class Motion : uint8_t
    {
        rewind,  // back to the pattern start and hold
        hold,    // keep the position unless play is requested
        run      // advance
    };

    enum Request : int { stopRequest = 0, playRequest = 1, pauseRequest = 2 };

    struct Inputs
    {
        int request = stopRequest;  // this block's play request
        bool changed = false;       // the request differs from last block's
        bool justOn = false;        // clock output switched on in this block
        bool justOff = false;       // clock output switched off in this block
        bool tickDue = false;       // a clock pulse falls in this block
    };

    struct Outcome
    {
        Motion motion = Motion::rewind;
        bool resync = false;        // set the tick counter from the running position
        uint8_t realTimeByte = 0;   // Start, Stop or Continue to send, 0 = none
    };

    Outcome Step (const Inputs& in) noexcept;

    State GetState() const noexcept { return state; }
    void Reset() noexcept { state = stoppedClockOff; }

private:
    State state = stoppedClockOff;
};
} // namespace NORVELL_VEXEL

#pragma once

namespace NORVELL_VEXEL
{
/** The clock-out side of an instance as the engine's transport sees it. Every
    call is made on the audio thread and queues one MIDI real-time byte for the
    clock-out thread; false, queuing nothing, when no output is selected for
    clock output or the queue is full. */
class MidiClockOutput
{
public:
    virtual bool SendClock() = 0;
    virtual bool SendStart() = 0;
    virtual bool SendStop() = 0;
    virtual bool SendContinue() = 0;
    virtual ~MidiClockOutput() = default;
};

} // namespace NORVELL_VEXEL

/*
 * Drains queued MIDI bytes to one output on a thread that starts with the object and ends in its
 * destructor. run() loops over a timed wait and SendPending, which shares outputLock with
 * SetOutput, so a change of output waits for a drain under way.
 */
#include "VXDMidiClockOutThread.h"

#include "platform/midi/MidiOutputPort.h"
#include "ToolkitThreadPriority.h"

namespace NORVELL_VEXEL
{
VXDMidiClockOutThread::VXDMidiClockOutThread (RequestQueue& queue)
    : juce::Thread (threadName), requests (queue)
{
    startThread (ToolkitThreadPriority (threadPriority));
}

VXDMidiClockOutThread::~VXDMidiClockOutThread()
{
    // The flag must be set before the signal: the woken thread then finds it and returns without
    // another pass.
    signalThreadShouldExit();
    wake.Signal();
    waitForThreadToExit (-1);
}

void VXDMidiClockOutThread::SetOutput (MidiOutputPort* chosen)
{
    const std::lock_guard<std::mutex> guard (outputLock);
    output = chosen;
}

MidiOutputPort* VXDMidiClockOutThread::GetOutput() const
{
    const std::lock_guard<std::mutex> guard (outputLock);
    return output;
}

void VXDMidiClockOutThread::SendPending()
{
    const std::lock_guard<std::mutex> guard (outputLock);
    uint32_t record[4];
    while (requests.Pop (record))
        if (output != nullptr)
            output->SendMessageNow (juce::MidiMessage ((int) (record[0] & 0xff)));
}

void VXDMidiClockOutThread::run()
{
    while (! threadShouldExit())
    {
        wake.Wait (passMs);
        if (threadShouldExit())
            return;
        SendPending();
    }
}

} // namespace NORVELL_VEXEL

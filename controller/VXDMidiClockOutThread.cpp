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
    signalThreadShouldExit();
    wake.Signal();
    waitForThreadToExit (-1);
}

void VXDMidiClockOutThread::SendPending()
{
    if (auto* pending = pendingOutput.exchange (nullptr))
        currentOutput.store (pending);
    MidiOutputPort* output = currentOutput.load();
    if (output == nullptr)
        return;
    uint32_t record[4];
    while (requests.Pop (record))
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

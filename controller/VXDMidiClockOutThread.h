#pragma once

#include "platform/lockfree/MessageQueueT.h"

#include "platform/win/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <mutex>

namespace NORVELL_VEXEL
{
class MidiOutputPort;

/** The thread "MidiClock Output" of one instance: woken after every audio
    block (and at the latest every 100 ms), it sends every queued clock byte
    on the chosen output at once. The output is changed under a lock the
    thread holds while it sends (never the audio thread's), so once a new
    choice returns the previous output is used no more and its owner may
    close it. */
class VXDMidiClockOutThread : private juce::Thread
{
public:
    static constexpr const char* threadName = "MidiClock Output";
    static constexpr int threadPriority = 10;
    static constexpr int passMs = 100;

    using RequestQueue = MessageQueueT<4, 0xFFFFFFFFu>;

    explicit VXDMidiClockOutThread (RequestQueue& queue);
    ~VXDMidiClockOutThread() override;

    /** Message thread: the output to send on from now on, or none. */
    void SetOutput (MidiOutputPort* output);
    MidiOutputPort* GetOutput() const;
    /** Real-time safe. */
    void Notify() noexcept { wake.Signal(); }

    /** One pass without waiting: what the thread does after each wake-up.
        Without an output the queued bytes are dropped. */
    void SendPending();

private:
    void run() override;

    RequestQueue& requests;
    mutable std::mutex outputLock;
    MidiOutputPort* output = nullptr;
    platform::WakeEvent wake;
};

} // namespace NORVELL_VEXEL

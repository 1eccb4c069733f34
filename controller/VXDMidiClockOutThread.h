#pragma once

#include "platform/lockfree/MessageQueueT.h"

#include "platform/win/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace NORVELL_VEXEL
{
class MidiOutputPort;

/** The thread "MidiClock Output" of one instance: woken after every audio
    block (and at the latest every 100 ms), it sends every queued clock byte
    on the current output at once. */
class VXDMidiClockOutThread : private juce::Thread
{
public:
    static constexpr const char* threadName = "MidiClock Output";
    static constexpr int threadPriority = 10;
    static constexpr int passMs = 100;

    using RequestQueue = MessageQueueT<4, 0xFFFFFFFFu>;

    explicit VXDMidiClockOutThread (RequestQueue& queue);
    ~VXDMidiClockOutThread() override;

    void SetPendingOutput (MidiOutputPort* output) noexcept { pendingOutput.store (output); }
    MidiOutputPort* GetCurrentOutput() const noexcept { return currentOutput.load(); }
    /** Real-time safe. */
    void Notify() noexcept { wake.Signal(); }

    /** One pass without waiting: what the thread does after each wake-up. */
    void SendPending();

private:
    void run() override;

    RequestQueue& requests;
    std::atomic<MidiOutputPort*> currentOutput { nullptr };
    std::atomic<MidiOutputPort*> pendingOutput { nullptr };
    platform::WakeEvent wake;
};

} // namespace NORVELL_VEXEL

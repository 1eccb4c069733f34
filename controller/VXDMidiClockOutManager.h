#pragma once

#include "VXDMidiClockOutThread.h"
#include "VXDMidiOutputSelectorListener.h"

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class VXDHWClient;

/** The MIDI clock output of one instance: the audio thread queues real-time
    bytes (clock, start, stop, continue), the "MidiClock Output" thread sends
    them on the output the preferences chose. Embedded in the processor, which
    hands it to the engine's transport as the kernel's clock output. */
class VXDMidiClockOutManager : public VXDMidiOutputSelectorListener
{
public:
    static constexpr int queueRecords = 64;
    static constexpr uint8_t clockByte = 0xF8;
    static constexpr uint8_t startByte = 0xFA;
    static constexpr uint8_t stopByte = 0xFC;
    static constexpr uint8_t continueByte = 0xFB;

    VXDMidiClockOutManager();
    ~VXDMidiClockOutManager() override;

    /** The instance's processor (its clock-out flag) and engine data. */
    void Init (VXDHWClient* processor, KernelGlobals* engineData) noexcept;

    // Audio thread.
    bool SendClock() { return Send (clockByte); }
    bool SendStart() { return Send (startByte); }
    bool SendStop() { return Send (stopByte); }
    bool SendContinue() { return Send (continueByte); }
    /** Called after every audio block: wakes the clock thread when bytes were
        queued since the last call (its 100 ms time-out covers the rest). */
    void NotifyThread() noexcept
    {
        if (! queued)
            return;
        queued = false;
        ++wakes;
        thread.Notify();
    }
    /** The wake-ups NotifyThread has given so far (audio thread's count). */
    int64_t GetWakeCount() const noexcept { return wakes; }

    // Message thread.
    /** The output to send on, or none; once it returns the previous one is
        used no more, and the audio thread refuses bytes while none is chosen. */
    void OutputSelected (MidiOutputPort* output) override;
    /** Forgets the output (the chosen device went away). */
    void RequestReset() noexcept { OutputSelected (nullptr); }

    VXDMidiClockOutThread& GetThread() noexcept { return thread; }

private:
    bool Send (uint8_t byte) noexcept;

    VXDHWClient* processor = nullptr;
    KernelGlobals* engineData = nullptr;
    // The message thread's choice and its count; the audio thread takes a new
    // choice at its next byte (it never sends on the output itself).
    std::atomic<MidiOutputPort*> chosenOutput { nullptr };
    std::atomic<uint32_t> choices { 0 };
    // The audio thread's own: Send and NotifyThread both run on it.
    uint32_t choiceTaken = 0;
    bool hasOutput = false;
    bool queued = false;
    int64_t wakes = 0;
    VXDMidiClockOutThread::RequestQueue requests { queueRecords };
    VXDMidiClockOutThread thread { requests };
};

} // namespace NORVELL_VEXEL

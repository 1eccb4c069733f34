#pragma once

#include "MidiClockSelectorListener.h"
#include "VXDMidiInputListener.h"

#include "platform/lockfree/MessageQueueT.h"

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class ParameterReaderInterface;
class VXDMidiInputs;

/** The MIDI clock input of one instance. The chosen input's clock, start,
    stop and continue bytes are measured on the MIDI input thread and handed
    to the audio thread as 8-word records; PopEvent turns them into positions
    in quarter notes with beat and first-after-start flags. */
class VXDMidiClockInManager : public MidiClockSelectorListener, public VXDMidiInputListener
{
public:
    static constexpr const char* noClockName = "NO MIDI CLOCK";
    static constexpr int clocksPerQuarter = 24;
    static constexpr int queueRecords = 16;
    static constexpr int recordWords = 8;

    enum EventKind { clockEvent = 1, startEvent = 2, stopEvent = 3, continueEvent = 4, noEvent = 5 };

    using EventQueue = MessageQueueT<recordWords, 0xFFFFFFFFu>;

    /** `hub` is the process's MIDI input hub (may be null: no input can be chosen). */
    explicit VXDMidiClockInManager (VXDMidiInputs* hub);
    ~VXDMidiClockInManager() override;

    /** Where parameter 3832 is read; null reads as "no processor". */
    void SetParameterSource (ParameterReaderInterface* source) noexcept { parameters.store (source); }

    // Message thread.
    void InputSelected (const juce::String& deviceName) override;
    bool IsInputSelected (const juce::String& deviceName) const override;

    // MIDI input thread.
    void HandleInputMessage (int id, MidiInputPort* input, const juce::MidiMessage& message) override;
    /** One real-time byte (F8, FA, FB, FC) received at `seconds`. */
    void HandleRealtimeByte (uint8_t byte, double seconds);

    // Audio thread.
    bool PopEvent (int& kind, double& positionInQuarters, double& tempo, bool& beat, bool& first) noexcept;
    void DiscardEvents() noexcept;
    /** The clocks received since the manager was made. */
    int GetTickTotal() const noexcept { return tickTotal.load(); }

    double GetTempo() const noexcept { return tempo; }

private:
    bool SyncOnStart() const noexcept;
    void ResetTiming() noexcept;
    void QueueEvent (int kind) noexcept;
    void QueueClock() noexcept;

    VXDMidiInputs* const hub;
    std::atomic<ParameterReaderInterface*> parameters { nullptr };
    juce::String inputName;
    int inputId = 0;

    // MIDI input thread.
    bool startPending = true;
    bool stopped = true;
    int tickCounter = 0;
    double tempo = 120.0;
    int intervalIndex = 0;
    double lastClockTime = 0.0;
    double lastInterval = 60.0 / (120.0 * 24.0);
    double intervals[2] { 60.0 / (120.0 * 24.0), 60.0 / (120.0 * 24.0) };
    std::atomic<int> tickTotal { 0 };

    // Audio thread.
    int lastTick = -1;
    bool resyncPending = false;
    bool firstAfterStart = false;
    bool audioStopped = false;
    double position = 0.0;
    double audioLastInterval = 0.0;

    EventQueue queue { queueRecords };
};

} // namespace NORVELL_VEXEL

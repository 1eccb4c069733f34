#pragma once

#include "platform/lockfree/CALockFreeQueueExt.h"

#include "platform/win/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDHWMapper;

/** The controller feedback manager of one plug-in instance. Lights, screen
    texts, parameter displays and controller commands are queued from the
    audio thread (and the thread that sets parameters); the manager's thread
    "VXDMidiSend" sends them at most every 50 ms, but only while its instance
    is the one bound to the controller; the queues of the other instances are
    emptied and dropped. The screen lines it composes are also queued as
    36-byte mirror records for the on-screen controller.

    A line longer than the screen scrolls every 500 ms: it shows its start
    and its end in turn. The manager keeps a shadow of the engine state the
    lights show (selection, pad mode, page, queued pattern and bank, song
    position, latches), refreshes every light once its instance is bound,
    and blinks the queued and latched ones.

    Times come from the link's millisecond counter (the mapper's), so tests
    drive them. */
class VXDHWMsgManager : private juce::Thread
{
public:
    static constexpr const char* threadName = "VXDMidiSend";
    static constexpr int threadPriority = 5;
    static constexpr int passMs = 50;
    static constexpr int blinkMs = 500;
    static constexpr int tempoLightMs = 50;

    static constexpr int commandRecordSize = 128;
    static constexpr int screenRecordSize = 128;
    static constexpr int mirrorRecordSize = 9;
    static constexpr int mirrorRecordBytes = 36;
    static constexpr int maxScreenCharacters = 126;
    static constexpr int screenLineLength = 16;

    static constexpr int screenTextRecord = 1;
    static constexpr int parameterDisplayRecord = 2;
    static constexpr int tempoLight = 49;

    /** `startThread` false: no feedback thread; tests drive SendStep themselves. */
    VXDHWMsgManager (VXDHWClient& processor, VXDHWMapper* mapper, bool startThread = true);
    ~VXDHWMsgManager() override;

    /** The audio thread calls this at the start of every block: its pushes
        then go to queues of its own, with no lock. Pushes from every other
        thread share a second set of queues, one producer at a time. */
    void MarkAudioThread() noexcept { audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed); }

    // Audio thread or any thread that sets parameters.
    bool PushLed (int code, int state) noexcept;
    /** A type-1 record of at most 126 characters; when the queue is full it
        waits as the pending record (the newest wins). */
    bool PushScreenText (const char* characters, int length, int firstPrefix, int secondPrefix) noexcept;
    bool PushParameterDisplay (int parameterId) noexcept;
    bool PushCommand (int command, const uint8_t* payload, int length) noexcept;
    /** One 36-byte screen mirror record as nine integers; false when none waits. */
    bool PopKernelCommand (int32_t* nineWords) noexcept;
    /** Once per audio block. Wakes the thread only when lights or commands were
        queued since the last tick, or the screen step is due with a record
        waiting: the thread's 50 ms time-out covers everything else. */
    void Tick() noexcept;
    /** The wake-ups Tick has given the thread so far. */
    int64_t GetTickWakeCount() const noexcept { return tickWakes.load (std::memory_order_relaxed); }
    void OnParameterChanged (int id, float value) noexcept;

    void RequestBind() noexcept;
    void Unbind();
    /** True while the controller link searches for a controller. */
    bool IsSearching() const;
    void RequestLedRefresh() noexcept { stepCountdown.store (1); }
    void RefreshAllLeds() noexcept { fullRefreshRequested.store (true); }
    void RequestTempoPulse() noexcept { tempoPulseRequested.store (true); }
    void SetBeatFlag() noexcept { beatFlag.store (true); }
    bool GetBeatFlag() const noexcept { return beatFlag.load(); }
    void Wake() noexcept { wake.Signal(); }

    bool IsFullRefreshRequested() const noexcept { return fullRefreshRequested.load(); }
    int GetStepCountdown() const noexcept { return stepCountdown.load(); }

    // What the shadow holds, for tests.
    int GetQueuedPattern() const noexcept { return queuedPattern.load(); }
    int GetQueuedBank() const noexcept { return queuedBank.load(); }
    int GetSelectedInstrument() const noexcept { return selectedInstrument.load(); }
    bool GetBlinkPhase() const noexcept { return blinkPhase; }

    /** One pass of the thread's send step; tests call it directly. */
    void SendStep();
    /** The waiting screen record, if any, turned into the two lines. */
    void ProcessScreenRecords();
    /** What ScrollTick works on, for tests. */
    void RunScrollTick() { ScrollTick(); }

private:
    void run() override;
    bool IsBound() const noexcept;
    bool PushScreenRecord (const int32_t* record) noexcept;
    /** Mode 0 sends both lines, 1 the first, 2 the second; the mirror always gets both. */
    void SendLines (const juce::String& first, const juce::String& second, int mode = 0);
    void DropQueues() noexcept;

    VXDHWClient& processor;
    VXDHWMapper* const mapper;

    /** The rings of one producer: the audio thread's, or those every other thread shares under a lock. */
    struct ProducerQueues
    {
        ProducerQueues() { std::fill (std::begin (pendingRecord), std::end (pendingRecord), -1); }

        CALockFreeQueueExt commandQueue { commandRecordSize, commandRecordSize, -1 };
        CALockFreeQueueExt lightQueue { 6900, 2, -1 };
        CALockFreeQueueExt screenQueue { 128, screenRecordSize, -1 };
        int32_t pendingRecord[screenRecordSize];
        bool hasPendingRecord = false;
    };

    uint32_t Now() const noexcept;
    float Get (int id) const;
    int GetInt (int id) const;
    /** Panel light: through the processor, which queues it and may mirror it and wake the thread. */
    void PanelLight (int code, bool on, bool mirror = true, bool wakeThread = false);
    void FullLightRefresh();
    void RefreshPatternBankLights();
    void RefreshModeLights();
    void RefreshStepLights();
    bool StepLit (int step) const;
    void MovePlayhead (int step);
    void Blink();
    /** Whether pad `track` is on the half the pads show. */
    bool IsPadShown (int track) const;
    void MuteOrSoloChanged (bool solo, int track, float value);
    void PadModeChanged (int mode);
    void LiveEffectModeLights();

    bool IsAudioThread() const noexcept { return std::this_thread::get_id() == audioThread.load (std::memory_order_relaxed); }
    /** Runs `push` on the calling thread's queues. */
    template <typename Push>
    bool WithProducerQueues (Push&& push) noexcept;
    static bool PushScreenRecordTo (ProducerQueues& queues, const int32_t* record, std::atomic<int>& waiting) noexcept;
    static bool RetryPendingRecord (ProducerQueues& queues, std::atomic<int>& waiting) noexcept;
    void SendLightsAndCommands (ProducerQueues& queues);
    bool PopScreenRecord (int32_t* record) noexcept;
    /** The lines as the screen shows them, from the stored lines and the scroll state. */
    void ComposeLines (int mode);
    void ScrollTick();
    /** The two lines a parameter display shows, a line feed between them; empty for none. */
    juce::String ComposeParameterDisplay (int id);

    ProducerQueues audioQueues, otherQueues;
    std::mutex otherProducers;
    std::atomic<std::thread::id> audioThread {};
    CALockFreeQueueExt mirrorQueue { mirrorRecordBytes, mirrorRecordSize, -1 };

    int lastDisplayedParameter = -1;
    // The screen's content and scroll state (feedback thread).
    juce::String firstLine, secondLine;
    int scrollPosition[2] {};
    int prefixLength[2] {};

    std::atomic<bool> bindRequested { false };
    std::atomic<bool> fullRefreshRequested { false };
    std::atomic<bool> tempoPulseRequested { false };
    std::atomic<bool> beatFlag { false };
    std::atomic<bool> screenStepDue { false };
    std::atomic<bool> scrollDue { false };
    std::atomic<int> stepCountdown { 0 };
    /** A light or command record was queued since the last tick. */
    std::atomic<bool> sendQueued { false };
    /** Screen records in the screen queue, counted by the pushers and the thread that pops them. */
    std::atomic<int> screenRecordsWaiting { 0 };
    std::atomic<int64_t> tickWakes { 0 };

    // The shadow of what the lights show.
    std::atomic<int> queuedPattern { -1 }, queuedBank { -1 }, currentPattern { 0 }, currentBank { 0 };
    std::atomic<int> selectedInstrument { 0 }, playheadStep { -1 }, songPosition { 0 }, queuedSongPosition { -1 };
    std::atomic<int> stepPage { 0 }, copyMode { 0 };
    std::atomic<bool> recordBlink { false }, recordIdle { true }, songMode { false }, lengthView { false };
    std::atomic<bool> soloActive { false }, muteActive { false }, patternBankRefresh { false };
    std::atomic<bool> latches[6] {};

    uint32_t lastScreenStepMs = 0;
    uint32_t lastBlinkMs = 0;
    uint32_t tempoLightOnMs = 0;
    bool blinkPhase = false;

    platform::WakeEvent wake;
};

} // namespace NORVELL_VEXEL

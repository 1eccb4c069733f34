#pragma once

#include "platform/lockfree/CALockFreeQueueExt.h"

#include "platform/win/WakeEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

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

    Not here yet: the shadow of the engine state that the lights show, the
    full light refresh, the step, pattern, bank and mode lights, blinking,
    scrolling of long lines and the special screen layouts of some
    parameters (OnParameterChanged handles only the ids that request
    refreshes or commands). */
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

    // Audio thread (or the thread that sets parameters).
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

    /** One pass of the thread's send step; tests call it directly. */
    void SendStep();
    /** The waiting screen record, if any, turned into the two lines. */
    void ProcessScreenRecords();

private:
    void run() override;
    bool IsBound() const noexcept;
    bool PushScreenRecord (const int32_t* record) noexcept;
    void SendLines (const juce::String& first, const juce::String& second);
    void DropQueues() noexcept;

    VXDHWClient& processor;
    VXDHWMapper* const mapper;

    CALockFreeQueueExt commandQueue { commandRecordSize, commandRecordSize, -1 };
    CALockFreeQueueExt lightQueue { 6900, 2, -1 };
    CALockFreeQueueExt screenQueue { 128, screenRecordSize, -1 };
    CALockFreeQueueExt mirrorQueue { mirrorRecordBytes, mirrorRecordSize, -1 };

    int32_t pendingRecord[screenRecordSize];
    bool hasPendingRecord = false;
    int lastDisplayedParameter = -1;

    std::atomic<bool> bindRequested { false };
    std::atomic<bool> fullRefreshRequested { false };
    std::atomic<bool> tempoPulseRequested { false };
    std::atomic<bool> beatFlag { false };
    std::atomic<bool> screenStepDue { false };
    std::atomic<int> stepCountdown { 0 };
    /** A light or command record was queued since the last tick. */
    std::atomic<bool> sendQueued { false };
    /** Screen records in the screen queue, counted by the pushers and the thread that pops them. */
    std::atomic<int> screenRecordsWaiting { 0 };
    std::atomic<int64_t> tickWakes { 0 };

    uint32_t lastScreenStepMs = 0;
    uint32_t lastBlinkMs = 0;
    uint32_t tempoLightOnMs = 0;
    bool blinkPhase = false;

    platform::WakeEvent wake;
};

} // namespace NORVELL_VEXEL

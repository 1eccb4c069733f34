#pragma once

#include "VXDControllerScreen.h"
#include "VXDFeedbackQueues.h"
#include "VXDLightCodes.h"
#include "VXDModeFeedback.h"
#include "VXDPadFeedback.h"
#include "VXDPanelLights.h"
#include "VXDSequenceFeedback.h"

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

    A line longer than the screen scrolls every 500 ms: it shows its start
    and its end in turn. The manager keeps a shadow of the engine state the
    lights show (selection, pad mode, page, queued pattern and bank, song
    position, latches), refreshes every light once its instance is bound,
    and blinks the queued and latched ones.

    The manager runs the thread and the audio thread's tick; the rest is
    done by parts of their own: the rings (VXDFeedbackQueues), the screen
    (VXDControllerScreen), the lights and their shadow (VXDPanelLights), and
    the three families of parameter changes the lights show, each with its
    table of ids: the pads (VXDPadFeedback), the patterns, steps and song
    (VXDSequenceFeedback) and the modes and the controller's own settings
    (VXDModeFeedback).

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

    static constexpr int commandRecordSize = VXDFeedbackQueues::commandRecordSize;
    static constexpr int screenRecordSize = VXDFeedbackQueues::screenRecordSize;
    static constexpr int mirrorRecordSize = VXDFeedbackQueues::mirrorRecordSize;
    static constexpr int mirrorRecordBytes = VXDFeedbackQueues::mirrorRecordBytes;
    static constexpr int maxScreenCharacters = VXDFeedbackQueues::maxScreenCharacters;
    static constexpr int screenLineLength = VXDControllerScreen::screenLineLength;

    static constexpr int screenTextRecord = VXDFeedbackQueues::screenTextRecord;
    static constexpr int parameterDisplayRecord = VXDFeedbackQueues::parameterDisplayRecord;
    static constexpr int tempoLight = LightCodes::tempo;

    /** `startThread` false: no feedback thread; tests drive SendStep themselves. */
    VXDHWMsgManager (VXDHWClient& processor, VXDHWMapper* mapper, bool startThread = true);
    ~VXDHWMsgManager() override;

    /** The audio thread calls this at the start of every block: its pushes
        then go to queues of its own, with no lock. Pushes from every other
        thread share a second set of queues, one producer at a time. */
    void MarkAudioThread() noexcept { queues.MarkAudioThread(); }

    // Audio thread or any thread that sets parameters.
    bool PushLed (int code, int state) noexcept { return queues.PushLed (code, state); }
    /** A type-1 record of at most 126 characters; when the queue is full it
        waits as the pending record (the newest wins). */
    bool PushScreenText (const char* characters, int length, int firstPrefix, int secondPrefix) noexcept
    {
        return queues.PushScreenText (characters, length, firstPrefix, secondPrefix);
    }
    bool PushParameterDisplay (int parameterId) noexcept { return queues.PushParameterDisplay (parameterId); }
    bool PushCommand (int command, const uint8_t* payload, int length) noexcept { return queues.PushCommand (command, payload, length); }
    /** One 36-byte screen mirror record as nine integers; false when none waits. */
    bool PopKernelCommand (int32_t* nineWords) noexcept { return queues.PopMirror (nineWords); }
    /** Once per audio block. Wakes the thread only when lights or commands were
        queued since the last tick, or the screen step is due with a record
        waiting: the thread's 50 ms time-out covers everything else. */
    void Tick() noexcept;
    /** The wake-ups Tick has given the thread so far. */
    int64_t GetTickWakeCount() const noexcept { return tickWakes.load (std::memory_order_relaxed); }
    /** The lights follow a parameter change: each family of ids has its table. */
    void OnParameterChanged (int id, float value) noexcept;

    void RequestBind() noexcept;
    void Unbind();
    /** True while the controller link searches for a controller. */
    bool IsSearching() const;
    void RequestLedRefresh() noexcept { lights.RequestLedRefresh(); }
    void RefreshAllLeds() noexcept { lights.RequestFullRefresh(); }
    void RequestTempoPulse() noexcept { tempoPulseRequested.store (true); }
    void SetBeatFlag() noexcept { beatFlag.store (true); }
    bool GetBeatFlag() const noexcept { return beatFlag.load(); }
    void Wake() noexcept { wake.Signal(); }

    bool IsFullRefreshRequested() const noexcept { return lights.Shadow().fullRefreshRequested.load(); }
    int GetStepCountdown() const noexcept { return lights.Shadow().stepCountdown.load(); }

    // What the shadow holds, for tests.
    int GetQueuedPattern() const noexcept { return lights.Shadow().queuedPattern.load(); }
    int GetQueuedBank() const noexcept { return lights.Shadow().queuedBank.load(); }
    int GetSelectedInstrument() const noexcept { return lights.Shadow().selectedInstrument.load(); }
    bool GetBlinkPhase() const noexcept { return blinkPhase; }

    /** One pass of the thread's send step; tests call it directly. */
    void SendStep();
    /** The waiting screen record, if any, turned into the two lines. */
    void ProcessScreenRecords() { screen.ProcessScreenRecords(); }
    /** What ScrollTick works on, for tests. */
    void RunScrollTick() { screen.ScrollTick(); }

private:
    void run() override;
    bool IsBound() const noexcept;
    uint32_t Now() const noexcept;

    VXDHWClient& processor;
    VXDHWMapper* const mapper;

    VXDFeedbackQueues queues;
    VXDControllerScreen screen;
    VXDPanelLights lights;
    VXDPadFeedback pads;
    VXDSequenceFeedback sequence;
    VXDModeFeedback modes;

    std::atomic<bool> bindRequested { false };
    std::atomic<bool> tempoPulseRequested { false };
    std::atomic<bool> beatFlag { false };
    std::atomic<bool> screenStepDue { false };
    std::atomic<bool> scrollDue { false };
    std::atomic<int64_t> tickWakes { 0 };

    uint32_t lastScreenStepMs = 0;
    uint32_t lastBlinkMs = 0;
    uint32_t tempoLightOnMs = 0;
    bool blinkPhase = false;

    platform::WakeEvent wake;
};

} // namespace NORVELL_VEXEL

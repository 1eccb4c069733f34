#pragma once

#include "VXD/formats/KernelMessage.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
class UIToUICmdSender;
class VXDUIEventHost;
class VXDUIEventManager;

/** Carries the kernel's messages (queue C) to the GUI side of one instance:
    its thread "VXDKernelEventDispatcher" drains the queue, sleeping 20 ms
    whenever it is empty, and posts each message to the message thread, where
    it is handled by kind.

    Handled: parameter echoes (the MIDI manager's listeners, the host), the
    track handshake reports (90, 93) and the kind-83 actions: 13 abandon
    sends, 20 reload, 38 undo and redo, 39 pattern edits, 40 erase and 41
    copy of pattern memory (undoable over the whole store), 42 a recording
    pass made undoable, 45 song chain edits. Every kind-83 message then goes
    to the open editor's kernel listeners of its sub-kind. Whatever the
    kernel wrote is checked first: a message longer than a queue slot is
    dropped, and so is one too short for its sub-kind or naming a bank,
    pattern, step, track or song position outside the store.

    A controller's touch of a parameter (34) starts a poll: once its value
    stays the same for a tick of 500 ms the kernel hears it settled; its
    release (35) makes the change undoable when the value moved. A touch that
    asks for it opens the host's gesture of the id, and the release closes
    it; the performance effects close their own (the filter's and the
    roller's also the gestures of the parameters they carry along). Sub-kind
    43 saves the current project.

    MIDI bytes for the display (18) reach the MIDI manager while an editor is
    attached, when they are a channel message. The last delivered messages
    are also kept for the host stand-in's test probe. */
class VXDKernelEventDispatcher : private juce::Thread, private juce::MessageListener, private juce::MultiTimer
{
public:
    static constexpr const char* threadName = "VXDKernelEventDispatcher";
    static constexpr int idleSleepMs = 20;
    static constexpr size_t keptEventCount = 1024;
    /** A recording pass waits this long (in 100 ms steps) for the pattern snapshot, then is dropped. */
    static constexpr int recordWaitStepMs = 100;
    static constexpr int recordWaitSteps = 20;
    /** Parameter ids the touch tables cover. */
    static constexpr int parameterCount = 4483;
    static constexpr int pollMs = 500;

    VXDKernelEventDispatcher (AudioKernelProxy& kernelProxy, UIToUICmdSender& commandSender,
                              VXDUIEventManager& eventManager, VXDUIEventHost& processor);
    ~VXDKernelEventDispatcher() override;

    /** Message thread: the words after word 0 of one delivered message (at
        most `capacity`), oldest first; 0 when none is kept. */
    int PopDeliveredEvent (uint32_t* words, int capacity);

    /** Message thread: handles one message as if it had come from queue C. */
    void Dispatch (const uint32_t* words, int wordCount);

    /** Message thread: one tick of the poll timer of parameter `id` (public
        so that tests run it without waiting). */
    void OnPollTick (int id);
    bool IsPolling (int id) const { return isTimerRunning (id); }
    bool IsGestureOpen (int id) const { return id >= 0 && id < parameterCount && gestureOpen[(size_t) id] != 0; }
    /** Ids below this reach the host. */
    static constexpr int hostParameterCount = 769;

    /** How long sub-kind 42 waits for the snapshot (tests shorten it). */
    void SetRecordWait (int steps, int stepMs) noexcept
    {
        recordSteps = steps;
        recordStepMs = stepMs;
    }

private:
    void run() override;
    void timerCallback (int id) override { OnPollTick (id); }
    void Touch (int id, float value, float releaseMarker, bool openGesture);
    void CloseGesture (int id);
    /** Ends the host's gesture of the id when one is open. */
    void EndOpenGesture (int id);
    void ShowMidiBytes (uint32_t header);
    void Release (int id, float value);
    void HandleControllerAction (const uint32_t* words, int wordCount);
    void ErasePatternMemory (const uint32_t* words, int wordCount);
    void CopyPatternMemory (const uint32_t* words, int wordCount);
    void MakeRecordingUndoable();
    void ForwardToEditor (int subKind, const uint32_t* words, int wordCount);
    /** A lane command for every automated lane of tracks [first, end) of (bank, pattern). */
    void ResendLanes (int pattern, int bank, int firstTrack, int endTrack);
    void handleMessage (const juce::Message& message) override;

    AudioKernelProxy& kernelProxy;
    [[maybe_unused]] UIToUICmdSender& commandSender;
    VXDUIEventManager& eventManager;
    VXDUIEventHost& processor;
    std::deque<std::vector<uint32_t>> delivered;
    std::vector<float> touchStartValue = std::vector<float> (parameterCount, -1.0f);
    std::vector<float> lastPolledValue = std::vector<float> (parameterCount, -1.0f);
    std::vector<uint8_t> gestureOpen = std::vector<uint8_t> (parameterCount, 0);
    int recordSteps = recordWaitSteps;
    int recordStepMs = recordWaitStepMs;
};

} // namespace NORVELL_VEXEL

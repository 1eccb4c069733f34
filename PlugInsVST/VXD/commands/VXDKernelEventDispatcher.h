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

    What is handled so far: parameter echoes (the MIDI manager's listeners,
    the host), the track handshake reports (90, 93) and the kind-83 actions
    that need no undoable actions or editor (13 abandon sends, 20 reload,
    38 undo and redo). Not here yet: the editor's kernel listeners, MIDI
    bytes for the display, the touch and release gestures with their poll
    timers, pattern edits, erase and copy of pattern memory, recording,
    saving and song actions. The last delivered messages are also kept for
    the host stand-in's test probe. */
class VXDKernelEventDispatcher : private juce::Thread, private juce::MessageListener
{
public:
    static constexpr const char* threadName = "VXDKernelEventDispatcher";
    static constexpr int idleSleepMs = 20;
    static constexpr size_t keptEventCount = 1024;

    VXDKernelEventDispatcher (AudioKernelProxy& kernelProxy, UIToUICmdSender& commandSender,
                              VXDUIEventManager& eventManager, VXDUIEventHost& processor);
    ~VXDKernelEventDispatcher() override;

    /** Message thread: the words after word 0 of one delivered message (at
        most `capacity`), oldest first; 0 when none is kept. */
    int PopDeliveredEvent (uint32_t* words, int capacity);

    /** Message thread: handles one message as if it had come from queue C. */
    void Dispatch (const uint32_t* words, int wordCount);

private:
    void run() override;
    void handleMessage (const juce::Message& message) override;

    AudioKernelProxy& kernelProxy;
    [[maybe_unused]] UIToUICmdSender& commandSender;
    VXDUIEventManager& eventManager;
    VXDUIEventHost& processor;
    std::deque<std::vector<uint32_t>> delivered;
};

} // namespace NORVELL_VEXEL

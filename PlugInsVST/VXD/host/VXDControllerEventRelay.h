#pragma once

#include "platform/lockfree/CALockFreeQueueExt.h"

#include <cstdint>
#include <mutex>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** The processor's side of the controller link. In: the controller's
    events (parameter values, control events, pad pressure), queued by the
    MIDI input, feedback and message threads and taken by the audio thread
    once a block. Out (audio thread): lights, screen texts and notices, the
    parameter changes the controller shows, and the binding's toggle; lights
    and texts are mirrored to the GUI when asked. */
class VXDControllerEventRelay
{
public:
    explicit VXDControllerEventRelay (VXDAudioProcessor& owner);

    /** False while an audio export runs, or when the queue is full. */
    bool Post (int kind, int target, int value, int flags);
    /** Audio thread: every queued event applied. */
    void Drain();
    /** Audio thread: the queued events, then the controller manager's tick and its screen texts mirrored to the GUI. */
    void ProcessQueues();

    void SetLed (int item, int state, bool mirrorToGui, bool wake);
    void SendText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force, bool requestLedRefresh, int a,
                   int b);
    /** "Project Loaded" and the like (kinds 1 to 6). */
    void ShowLoadedNotice (int kind);
    void ToggleBinding();
    void BeatNotice();
    void NotifyParameter (int id, float value);

private:
    VXDAudioProcessor& processor;
    CALockFreeQueueExt events;
    /** The events come from several threads; this keeps the ring at one
        producer at a time. Never taken by the audio thread, which only pops. */
    std::mutex producers;
};

} // namespace NORVELL_VEXEL

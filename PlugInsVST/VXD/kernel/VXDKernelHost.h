#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The services the drum-machine kernel asks of the processor that owns it,
    besides the parameter interface. All are called on the audio thread, from
    inside the kernel's block, except ReloadState (called by SetSampleRate on
    the thread that changes the rate). */
class VXDKernelHost
{
public:
    virtual ~VXDKernelHost() = default;

    virtual void SetControllerLed (int item, int state, bool mirrorToGui, bool wake) = 0;
    virtual void SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState,
                                     bool force, bool requestLedRefresh, int a, int b) = 0;
    virtual void ShowLoadedNotice (int kind) = 0;
    virtual void ToggleControllerBinding() = 0;
    virtual void BeatNotice() = 0;
    virtual void ReloadState() = 0;
    /** Controller events into the engine, controller message manager tick. */
    virtual void ProcessControllerQueues() = 0;
    virtual void ResendLaneParameter (int track, int lane) = 0;
    virtual void ClearHostNotificationPending (int id) = 0;
};

} // namespace NORVELL_VEXEL

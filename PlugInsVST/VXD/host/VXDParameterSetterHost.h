#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
struct KernelMessage;

/** What the flagged parameter setter reaches: the stored state, the
    controller, the controller edit state, the kernel and the kernel's staging
    of messages for the GUI side. The processor implements it; tests use a
    fake. Everything is called on the audio thread and must not allocate, lock
    or wait. */
class VXDParameterSetterHost
{
public:
    virtual ~VXDParameterSetterHost() = default;

    virtual float GetParameter (int id) = 0;
    /** Parameter store, stored module records and connections; no kernel
        command. Off the message thread only the store's word changes at once:
        the records follow on the message thread, in order. */
    virtual void StoreParameter (int id, float value) = 0;
    /** The controller's lights and screen follow the change. */
    virtual void NotifyControllerParameter (int id, float value) = 0;
    /** An entry (type, value) for the controller edit state's assign slots. */
    virtual void OfferAssignEntry (int type, int value) = 0;
    /** The kernel's half of the change, at once. */
    virtual void ApplyKernelParameter (int id, float value, bool argument) = 0;
    /** While recording: the change goes into the current step's automation. */
    virtual void RecordLaneAutomation (int id, float value) = 0;
    /** The lane enable stays off until the next pattern start. */
    virtual void SuspendLane (int enableId) = 0;
    /** The lane mask of the track's current step of the playing pattern. */
    virtual uint64_t GetCurrentStepLaneMask (int track) = 0;

    /** A zeroed staging slot of the block for the GUI side, null when full. */
    virtual KernelMessage* AllocOutgoing (int bytes) = 0;
    /** The engine's sub-block counter and its frames per millisecond. */
    virtual int64_t GetSubBlockCounter() = 0;
    virtual float GetFramesPerMillisecond() = 0;
};

} // namespace NORVELL_VEXEL

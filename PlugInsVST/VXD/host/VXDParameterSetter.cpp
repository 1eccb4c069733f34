/*
 * Carries one parameter change to the destinations its flags select: store, controller, kernel,
 * GUI side and lane recorder. Messages for the GUI side are written into blocks obtained from the
 * host object, and two tables indexed by id limit them: one holds back further change messages
 * while one is pending, the other spaces out echoes. The automation-lane operations find a lane's
 * enable parameter and switch it through the same setter, so a lane switch takes the same path as
 * a turned knob.
 */
#include "VXDParameterSetter.h"

#include "VXDParameterSetterHost.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int assignModeErase = 1;
constexpr uint32_t parameterChangeEvent = KernelEvent::ControllerEventId (KernelEvent::parameterChange);

// Copies the bytes because reading a float through an integer pointer would break the aliasing
// rules. The result is the bit pattern, not a rounded number: 1.0f gives 0x3F800000.
uint32_t BitsOf (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

bool In (int id, int first, int last) noexcept { return id >= first && id <= last; }
bool IsValidId (int id) noexcept { return id >= 0 && id < P::count; }
} // namespace

VXDParameterSetter::VXDParameterSetter (VXDParameterSetterHost& owner) noexcept : host (owner)
{
    // The first echo of an id always goes, however soon after the start.
    lastFeedback.fill (neverEchoed);
}

void VXDParameterSetter::SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) noexcept
{
    // PostChange and PostEcho index their tables with the id unchecked, so this test has to stay
    // ahead of both.
    if (! IsValidId (id))
        return;

    // The controller's erase mode collects automated parameters instead of changing them.
    if (flags.assign && IsLaneParameterId (id) && (int) host.GetParameter (P::erase) == assignModeErase)
    {
        // Returning here leaves the parameter as it was: nothing is stored, sent to the kernel,
        // echoed or recorded.
        host.OfferAssignEntry (assignEntryParameter, id);
        return;
    }

    // The store takes the new value; the old one goes with the undo record.
    const float oldValue = host.GetParameter (id);
    if (flags.store)
        host.StoreParameter (id, value);

    // The controller's feedback and the kernel.
    if (flags.controller)
        host.NotifyControllerParameter (id, value);
    if (flags.kernel)
        host.ApplyKernelParameter (id, value, flags.kernelArgument);

    // The host and the undo manager hear of it, the GUI and the host get its echo.
    const bool notifyHost = flags.host && id < P::hostCount;
    // Only the first change of a gesture is posted. Going from 0.2 to 0.3 and on to 0.4 posts the
    // pair 0.2 and 0.3; the second step finds the flag set and can only go out as an echo, so the
    // posted old value stays the one from before the gesture.
    if (pending[(size_t) id].load (std::memory_order_relaxed) == 0 && (notifyHost || (flags.undo && IsUndoableParameter (id))))
        PostChange (id, oldValue, value, notifyHost);
    if (flags.gui || notifyHost)
        PostEcho (id, value, flags.gui, notifyHost, flags.force);

    // While recording, the change goes into the lane's automation.
    if (flags.record && host.GetParameter (P::record) != 0.0f)
        host.RecordLaneAutomation (id, value);
}

void VXDParameterSetter::PostChange (int id, float oldValue, float value, bool notifyHost) noexcept
{
    // The flag stays clear when the block's staging is full, so the next change tries again.
    KernelMessage* message = host.AllocOutgoing (changeMessageBytes);
    if (message == nullptr)
        return;
    message->words[0] = changeMessageBytes;
    message->words[1] = parameterChangeEvent;
    message->words[2] = (uint32_t) id;
    message->words[3] = BitsOf (oldValue);
    message->words[4] = BitsOf (value);
    message->words[5] = notifyHost ? 1u : 0u;
    pending[(size_t) id].store (1, std::memory_order_relaxed);
}

int VXDParameterSetter::GetEchoIntervalSubBlocks() noexcept
{
    // The interval is a time: 20 ms of frames, counted in 32-frame sub-blocks.
    const float frames = echoIntervalMs * host.GetFramesPerMillisecond();
    // Converting a NaN or infinite float to int is undefined, so such rates end here. An interval
    // of 0 still limits an id to one unforced echo per sub-block, as PostEcho needs a later
    // counter value.
    if (! std::isfinite (frames) || frames <= 0.0f)
        return 0;
    // At 48 frames per millisecond, 960 frames make 30 sub-blocks; at 44.1, 882 frames give 27.56,
    // cut to 27.
    return (int) (frames / (float) subBlockFrames);
}

void VXDParameterSetter::PostEcho (int id, float value, bool gui, bool notifyHost, bool force) noexcept
{
    const int64_t now = host.GetSubBlockCounter();
    // The comparison is inclusive: with the last echo at 100 and an interval of 30, sub-block 130
    // is still held back and 131 passes.
    if (! force && now <= lastFeedback[(size_t) id] + GetEchoIntervalSubBlocks())
        return;
    // A forced echo restarts the interval too, so unforced ones after it wait the full time.
    lastFeedback[(size_t) id] = now;

    KernelMessage* message = host.AllocOutgoing (echoMessageBytes);
    if (message == nullptr)
        return;
    const uint32_t echoFlags = (gui ? echoGuiBit : 0u) | (notifyHost ? echoHostBit : 0u);
    message->words[0] = echoMessageBytes;
    // The kind takes the low 8 bits, the id the next 16 and the flags start at bit 24. Id 3116
    // (0x0C2C) for both GUI and host gives 0x030C2C0C.
    message->words[1] = (((echoFlags << 16) | ((uint32_t) id & 0xffffu)) << 8) | echoKind;
    message->words[2] = BitsOf (value);
}

bool VXDParameterSetter::IsHostNotificationPending (int id) const noexcept
{
    return IsValidId (id) && pending[(size_t) id].load (std::memory_order_relaxed) != 0;
}

void VXDParameterSetter::ClearHostNotificationPending (int id) noexcept
{
    // Once cleared, the next change posts a new message, with the value held at that moment as its
    // old value.
    if (IsValidId (id))
        pending[(size_t) id].store (0, std::memory_order_relaxed);
}

//==============================================================================
bool VXDParameterSetter::GetAutomationLane (int id, AutomationLane& lane) noexcept
{
    if (! IsLaneParameterId (id))
        return false;
    // The selection is read on each call, so a selected-drum id can lead to another lane after the
    // drum changes.
    const int drum = VXDAutomationLanes::SelectedDrumFromValue (host.GetParameter (P::selectedDrum));
    return VXDAutomationLanes::GetAutomationLane (id, drum, lane);
}

void VXDParameterSetter::SetLaneAutomationEnabled (int id, bool enabled) noexcept
{
    AutomationLane lane;
    if (! GetAutomationLane (id, lane))
        return;
    const float wanted = enabled ? 1.0f : 0.0f;
    // The comparison is exact, so a stored 0.5, which IsLaneAutomationEnabled counts as on, is
    // still rewritten to 1 when enabling.
    if (host.GetParameter (lane.enableId) != wanted)
        SetParameterWithFlags (lane.enableId, wanted, ParameterSetFlags { true, true, false, false, false, false, true, true, true });
}

bool VXDParameterSetter::IsLaneAutomationEnabled (int id) noexcept
{
    AutomationLane lane;
    return GetAutomationLane (id, lane) && host.GetParameter (lane.enableId) != 0.0f;
}

bool VXDParameterSetter::IsLaneAutomated (int track, int lane) noexcept
{
    if (track < 0 || track >= P::trackCount || lane < 0 || lane >= VXDAutomationLanes::laneCount)
        return false;
    // The shift binds before the mask: a step mask of 5 reports lanes 0 and 2 as used and lane 1
    // as not.
    return (host.GetCurrentStepLaneMask (track) >> lane & 1u) != 0;
}

void VXDParameterSetter::ResendLaneParameter (int track, int lane) noexcept
{
    const ParameterId id = GetLaneParameterId (lane, track);
    if (id != P::invalid)
        SetParameterWithFlags (id, host.GetParameter (id), ParameterSetFlags { true, true });
}

void VXDParameterSetter::SuspendLaneAutomation (int id) noexcept
{
    AutomationLane lane;
    if (! GetAutomationLane (id, lane) || host.GetParameter (lane.enableId) == 0.0f)
        return;
    // The host object learns of the suspension before the enable drops to 0. A lane that was
    // already off has returned above and is never reported as suspended.
    host.SuspendLane (lane.enableId);
    SetParameterWithFlags (lane.enableId, 0.0f, ParameterSetFlags { true, true, false, false, false, false, true, true, true });
}

//==============================================================================
bool VXDParameterSetter::IsPerformanceEffectParameter (int id) noexcept
{
    return id == P::masterFilterCutoff || id == P::masterFilterResonance || id == P::masterFilterBypass
           || id == P::slicerSize || id == P::slicerBypass;
}

bool VXDParameterSetter::IsUndoableParameter (int id) noexcept
{
    // Both ends of each range count, and the gaps matter: 3 to 6, 769 and 3038 are not undoable. A
    // change to such an id is posted only if the host is to be notified.
    return In (id, 0, 2) || In (id, 7, 104) || id == 110 || In (id, 143, 238) || In (id, 287, 768) || In (id, 770, 817)
           || In (id, 834, 869) || In (id, 1635, 1637) || In (id, 1735, 1750) || In (id, 2984, 3037) || In (id, 3039, 3078)
           || id == P::effectsBypass || id == P::controllerHeldSetting;
}

bool VXDParameterSetter::IsShownOnControllerScreen (int id) noexcept
{
    // This is a list of exclusions, so an id it doesn't name counts as shown, 111 for example, and
    // so does an invalid one such as -1; callers must check the range themselves.
    return ! (In (id, 6, 38) || id == 110 || In (id, 112, 142) || In (id, 239, 286));
}

} // namespace NORVELL_VEXEL

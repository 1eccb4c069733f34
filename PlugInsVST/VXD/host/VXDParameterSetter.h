#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDParameterSetterHost;

/** The one setter that fans a parameter change out to the stored state, the
    controller, the kernel, the host, the GUI and the pattern recorder, each
    selected by one of the nine flags, and the automation-lane operations built
    on it. One per plug-in instance.

    A host or undoable change announces itself once per gesture (message
    8787, with the old and the new value) and stays pending until the kernel
    clears it; GUI and host echoes of one id go at most once per 20 ms unless
    forced. Everything runs on the audio thread; nothing allocates, locks or
    waits, and every id is range-checked. */
class VXDParameterSetter
{
public:
    static constexpr int parameterCount = ParameterIds::count;
    static constexpr float echoIntervalMs = 20.0f;
    static constexpr int subBlockFrames = EngineBlock::frames;

    // Messages for the GUI side.
    static constexpr int changeMessageBytes = 24;
    static constexpr int echoMessageBytes = 12;
    static constexpr uint32_t echoKind = 12;
    static constexpr uint32_t echoGuiBit = 1;
    static constexpr uint32_t echoHostBit = 2;

    /** The assign-slot type of an automated parameter. */
    static constexpr int assignEntryParameter = 4;

    explicit VXDParameterSetter (VXDParameterSetterHost& host) noexcept;

    VXDParameterSetter (const VXDParameterSetter&) = delete;
    VXDParameterSetter& operator= (const VXDParameterSetter&) = delete;

    void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) noexcept;

    bool IsHostNotificationPending (int id) const noexcept;
    /** The GUI side has ended the change (the kernel's confirmation). */
    void ClearHostNotificationPending (int id) noexcept;
    /** Sub-blocks the echo of an id waits after the last one. */
    int GetEchoIntervalSubBlocks() noexcept;

    // Automation lanes --------------------------------------------------------
    /** The lane of `id`, the selected-drum ids on the selected drum (3116). */
    bool GetAutomationLane (int id, AutomationLane& lane) noexcept;
    static ParameterId GetLaneParameterId (int lane, int track) noexcept { return VXDAutomationLanes::GetLaneParameterId (lane, track); }
    static bool IsLaneParameterId (int id) noexcept { return VXDAutomationLanes::IsLaneParameterId (id); }
    /** Sets the id's lane enable when it differs from `enabled`. */
    void SetLaneAutomationEnabled (int id, bool enabled) noexcept;
    bool IsLaneAutomationEnabled (int id) noexcept;
    /** The current step of the track uses the lane. */
    bool IsLaneAutomated (int track, int lane) noexcept;
    /** The lane's parameter is applied again with its current value. */
    void ResendLaneParameter (int track, int lane) noexcept;
    /** The id's lane, when enabled, is switched off until the next pattern start. */
    void SuspendLaneAutomation (int id) noexcept;

    // Parameter classes ------------------------------------------------------
    static bool IsPerformanceEffectParameter (int id) noexcept;
    static bool IsUndoableParameter (int id) noexcept;
    static bool IsShownOnControllerScreen (int id) noexcept;

private:
    void PostChange (int id, float oldValue, float value, bool host) noexcept;
    void PostEcho (int id, float value, bool gui, bool host, bool force) noexcept;

    static constexpr int64_t neverEchoed = INT64_MIN / 2;

    VXDParameterSetterHost& host;
    // Set on the audio thread; the message thread clears the performance effects' own.
    std::array<std::atomic<uint8_t>, parameterCount> pending {};
    std::array<int64_t, parameterCount> lastFeedback {};
};

} // namespace NORVELL_VEXEL

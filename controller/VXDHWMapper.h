#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDHWClient;

/** The process-wide owner of the controller link: binds the controller to one
    plug-in instance at a time, turns the controller's events into controller
    events for that instance and publishes the link state in its parameters.

    Not here yet: the controller manager that finds the controller on the MIDI
    ports, speaks its protocol and sends lights and screen lines, and the item
    mappings of the two models. Until they exist no model ever connects: a
    bind request only leaves the instance pending, lights and texts go
    nowhere, and control, note and pressure events are dropped. */
class VXDHWMapper
{
public:
    // Controller manager events (first argument of HandleHardwareEvent).
    enum Event
    {
        connectedFullSize = 0,
        connectedFullSizeMidiMode = 2,
        controllerLeft = 3,
        controlChange = 5,
        note = 6,
        aftertouch = 7,
        nothingFound = 8,
        commandReply = 12,
        connectedSmall = 13,
        connectedSmallMidiMode = 15
    };

    static constexpr int heldSettingCommand = 26;

    VXDHWMapper();
    ~VXDHWMapper();

    VXDHWMapper (const VXDHWMapper&) = delete;
    VXDHWMapper& operator= (const VXDHWMapper&) = delete;

    /** Binds the controller to `processor`, or releases it with null. Called
        on an instance's feedback thread. */
    void Bind (VXDHWClient* processor);
    VXDHWClient* GetBoundProcessor() const noexcept { return bound.load(); }
    VXDHWClient* GetPendingProcessor() const noexcept { return pending.load(); }
    bool IsConnected() const noexcept { return connected.load(); }

    /** Events of the controller manager (MIDI input thread or message thread). */
    void HandleHardwareEvent (int event, int a, int b);

    // Feedback side, for the bound instance's feedback manager.
    void SetLed (int code, bool on, VXDHWClient* processor);
    void SetScreenLines (const juce::String& first, const juce::String& second);
    void SetScreenText (const juce::String& text, bool secondLine);
    void SendCommand (int command, const uint8_t* payload, int length);
    void SetOption (int value) noexcept { option = value; }

    /** Forgets `processor` wherever it is held (its feedback manager is being destroyed). */
    void Forget (VXDHWClient* processor) noexcept;

private:
    void QueueVersion (VXDHWClient* processor, uint32_t version);
    void ConnectModel (int linkState, uint32_t version);

    std::atomic<VXDHWClient*> pending { nullptr };
    std::atomic<VXDHWClient*> bound { nullptr };
    std::atomic<bool> connected { false };
    uint32_t firmwareVersion = 0;
    int option = 0;
};

/** The process-wide mapper: created once by the first plug-in instance,
    deleted by the last. */
VXDHWMapper* CreateHWMapper();
VXDHWMapper* GetHWMapper() noexcept;
void DeleteHWMapper();

} // namespace NORVELL_VEXEL

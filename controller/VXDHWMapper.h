#pragma once

#include "VXDHWManagerListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDHWLinkTimers;
class VXDHWManager;
class VXDMidiInputs;

/** The process-wide owner of the controller link: binds the controller to one
    plug-in instance at a time, turns the controller's events into controller
    events for that instance and publishes the link state in its parameters.

    It owns the process's controller manager (the plug-in's profile), which
    finds the controller and carries the lights, screen lines and commands.

    Not here yet: the item mappings of the two models. Until they exist
    control, note and pressure events are dropped. */
class VXDHWMapper : public VXDHWManagerListener
{
public:
    static constexpr int heldSettingCommand = 26;

    /** Null `hub` takes a reference of the process's hub for the mapper's
        life; null `timers` runs the manager on the toolkit's timers. */
    explicit VXDHWMapper (VXDMidiInputs* hub = nullptr, VXDHWLinkTimers* timers = nullptr);
    ~VXDHWMapper() override;

    VXDHWMapper (const VXDHWMapper&) = delete;
    VXDHWMapper& operator= (const VXDHWMapper&) = delete;

    /** Binds the controller to `processor`, or releases it with null. Called
        on an instance's feedback thread. */
    void Bind (VXDHWClient* processor);
    VXDHWClient* GetBoundProcessor() const noexcept { return bound.load(); }
    VXDHWClient* GetPendingProcessor() const noexcept { return pending.load(); }
    bool IsConnected() const noexcept { return connected.load(); }

    /** Events of the controller manager (MIDI input thread or message thread). */
    void HandleHardwareEvent (int event, int a, int b, const VXDHWMidiMessage* message) override;

    VXDHWManager& GetManager() noexcept { return *manager; }
    bool IsSearching() const;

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

    const bool holdsProcessHub;
    std::unique_ptr<VXDHWManager> manager;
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

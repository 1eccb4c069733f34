#pragma once

#include "VXDHWManagerListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDHWLinkTimers;
class VXDHWItemMapping;
class VXDHWManager;
class VXDMidiInputs;

/** The process-wide owner of the controller link: binds the controller to one
    plug-in instance at a time, turns the controller's events into controller
    events for that instance and publishes the link state in its parameters.

    It owns the process's controller manager (the plug-in's profile), which
    finds the controller and carries the lights, screen lines and commands.

    The connected model's item mapping turns control changes, notes and
    pressure into controller events for the bound instance. The mapping is
    made for the instance it serves: a bind that moves the link makes a new
    one, and none exists while no instance is bound. The MIDI input thread
    holds the mapping lock while it maps, so replacing the mapping or
    forgetting an instance waits until the thread is out of it. */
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

    /** Forgets `processor` wherever it is held (its feedback manager is
        being destroyed); returns once no mapping of it is in use. */
    void Forget (VXDHWClient* processor);

    /** The link state the last model connection gave: 1 to 4, 0 before any. */
    int GetModelLinkState() const noexcept { return modelLinkState.load(); }
    bool HasItemMapping() const;

private:
    void QueueVersion (VXDHWClient* processor, uint32_t version);
    void ConnectModel (int linkState, uint32_t version);
    void ControllerLeft();
    /** Replaces the item mapping with one of the connected model for `processor` (none for null). */
    void MakeItemMapping (VXDHWClient* processor);
    void MapControlChange (int controller, int value);
    void MapNote (const VXDHWMidiMessage* message, int note, int velocity);
    void MapAftertouch (int note, int pressure);

    const bool holdsProcessHub;
    std::unique_ptr<VXDHWManager> manager;
    std::atomic<VXDHWClient*> pending { nullptr };
    std::atomic<VXDHWClient*> bound { nullptr };
    std::atomic<bool> connected { false };
    std::atomic<int> modelLinkState { 0 };
    /** Held while a mapping maps and while it is replaced. Never on the audio thread. */
    mutable std::mutex mappingLock;
    std::unique_ptr<VXDHWItemMapping> itemMapping;
    uint32_t firmwareVersion = 0;
    int option = 0;
};

/** The process-wide mapper: created once by the first plug-in instance,
    deleted by the last. */
VXDHWMapper* CreateHWMapper();
/** The same on a time base of the caller's (not owned; it outlives the mapper). */
VXDHWMapper* CreateHWMapper (VXDHWLinkTimers* timers);
VXDHWMapper* GetHWMapper() noexcept;
void DeleteHWMapper();

} // namespace NORVELL_VEXEL

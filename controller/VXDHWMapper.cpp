/*
 * Carries the controller link's events to one plug-in instance and reports the link's state back
 * to it. Bind leaves an instance in `pending` while the manager searches; a connection event moves
 * it to `bound` and builds the item mapping for the model found. From then on control changes,
 * notes and pressure pass through that mapping under mappingLock and are posted to the instance. A
 * release or the controller's leave clears the instance and the mapping again. The instances are
 * held as raw pointers, so Forget has to run before one is destroyed.
 */
#include "VXDHWMapper.h"

#include "ControllerEvent.h"
#include "VXDHWClient.h"
#include "VXDHWManager.h"
#include "VXDHWMidiMessage.h"
#include "VXDMidiInputs.h"
#include "VexelHWItemMapping.h"
#include "VexelMiniItemMapping.h"

#include "VXD/parameters/ParameterId.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
VXDHWMapper* processMapper = nullptr;

constexpr int mappedEventFlags = ControllerEvent::flagGui | ControllerEvent::flagKernel | ControllerEvent::flagController
                                 | ControllerEvent::flagHost | ControllerEvent::flagRecord;
// 3793 as the parameter setter would write it: GUI echo and the controller's screen, not the engine.
constexpr int linkStateMoveFlags = ControllerEvent::flagGui | ControllerEvent::flagController;

// The event's value is an integer, so a float travels as its bit pattern: 1.0f becomes 0x3F800000,
// not 1. The copy through memcpy avoids the undefined behaviour of a pointer cast.
int32_t BitsOf (float value) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

bool IsSmallLinkState (int state) noexcept
{
    return state == 3 || state == 4;
}
} // namespace

VXDHWMapper* CreateHWMapper()
{
    return CreateHWMapper (nullptr);
}

VXDHWMapper* CreateHWMapper (VXDHWLinkTimers* timers)
{
    // The time base counts on the creating call alone; with a mapper already there, `timers` is
    // ignored.
    if (processMapper == nullptr)
        processMapper = new VXDHWMapper (nullptr, timers);
    return processMapper;
}

VXDHWMapper* GetHWMapper() noexcept
{
    return processMapper;
}

void DeleteHWMapper()
{
    delete processMapper;
    // Lets GetHWMapper report that there is none, and a later CreateHWMapper build a new one.
    processMapper = nullptr;
}

//==============================================================================
VXDHWMapper::VXDHWMapper (VXDMidiInputs* hub, VXDHWLinkTimers* timers)
    : holdsProcessHub (hub == nullptr),
      manager (std::make_unique<VXDHWManager> (hub != nullptr ? *hub : *VXDMidiInputs::AddReference(), VXDHWLinkProfile::PlugIn(),
                                               timers))
{
    // Registered in the body, when the atomics, the lock and the mapping pointer are already
    // initialised, because events may arrive on another thread from here on.
    manager->AddListener (this);
}

VXDHWMapper::~VXDHWMapper()
{
    // Goes first, so that events raised while the manager shuts down do not call into a mapper
    // being torn down.
    manager->RemoveListener (this);
    {
        const std::lock_guard<std::mutex> guard (mappingLock);
        itemMapping.reset();
    }
    // The manager leaves a connected controller and gives its inputs back before the hub can go.
    manager.reset();
    // Gives back the reference the constructor took for a null hub; a hub passed in by the caller
    // is left alone.
    if (holdsProcessHub)
        VXDMidiInputs::ReleaseReference();
}

bool VXDHWMapper::IsSearching() const
{
    return manager->IsSearching();
}

void VXDHWMapper::QueueVersion (VXDHWClient* processor, uint32_t version)
{
    // One parameter per version byte, lowest first: 0x01020304 posts 4, 3, 2 and 1 to four
    // consecutive ids.
    for (int i = 0; i < 4; ++i)
        processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerFirmwareVersion + i,
                                        (int) ((version >> (8 * i)) & 0xffu), 0);
}

void VXDHWMapper::Bind (VXDHWClient* processor)
{
    // With no controller the request is merely noted, and ConnectModel picks it up later. A second
    // Bind before that replaces the waiting instance, and null clears it.
    if (! connected.load())
    {
        bound.store (nullptr);
        pending.store (processor);
        MakeItemMapping (nullptr);
        manager->StartBindTimer(); // a quiet leave and a new search, one second later
        return;
    }

    VXDHWClient* const old = bound.load();
    if (processor == nullptr)
    {
        firmwareVersion = 0;
        if (old != nullptr)
            QueueVersion (old, 0);
        // Instance, mapping and connected flag are cleared before the disconnect, so input that
        // still arrives meanwhile finds nobody to map for.
        bound.store (nullptr);
        MakeItemMapping (nullptr);
        connected.store (false);
        manager->SetProcessor (nullptr);
        manager->Disconnect (true, false);
        return;
    }
    // Without this return, a repeated bind would post state 0 and version 0 to the instance and
    // then its former values again.
    if (old == processor)
        return;

    int state = 0;
    if (old != nullptr)
    {
        // Read before the old instance is set to 0, since its parameter is the source for the
        // move: with 3 there, the old one gets 0 and the new one 3.
        state = (int) std::lround (old->GetParameter (ParameterIds::controllerState));
        old->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, 0, linkStateMoveFlags);
        QueueVersion (old, 0);
    }
    // The mapping serves the instance it was made for: the new one gets its own.
    MakeItemMapping (processor);
    // Between making the mapping and this store the two name different instances. The Map methods
    // compare them and drop input in that gap, so nothing is translated for one instance and
    // posted to another.
    bound.store (processor);
    if (IsSmallLinkState (modelLinkState.load()))
        manager->SetProcessor (processor);
    processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, state, linkStateMoveFlags);
    QueueVersion (processor, firmwareVersion);
}

void VXDHWMapper::MakeItemMapping (VXDHWClient* processor)
{
    std::unique_ptr<VXDHWItemMapping> made;
    if (processor != nullptr)
    {
        // States 3 and 4 take the small model's mapping, 1 and 2 the full-size one; state 0,
        // before any connection, makes none.
        if (IsSmallLinkState (modelLinkState.load()))
            made = std::make_unique<VexelMiniItemMapping> (*processor, manager->GetTimers());
        else if (modelLinkState.load() != 0)
            made = std::make_unique<VexelHWItemMapping> (*processor, manager->GetTimers());
    }
    // Declared outside the locked block so that the old mapping is destroyed after the lock is
    // released. The new one is built before it, so the MIDI thread waits for no more than the
    // swap.
    std::unique_ptr<VXDHWItemMapping> old;
    {
        const std::lock_guard<std::mutex> guard (mappingLock);
        old = std::move (itemMapping);
        itemMapping = std::move (made);
    }
}

bool VXDHWMapper::HasItemMapping() const
{
    const std::lock_guard<std::mutex> guard (mappingLock);
    return itemMapping != nullptr;
}

void VXDHWMapper::ConnectModel (int linkState, uint32_t version)
{
    // Taking and clearing in one step keeps the waiting instance from being handed out twice.
    VXDHWClient* const processor = pending.exchange (nullptr);
    connected.store (true);
    // Has to be stored before MakeItemMapping, which reads it to choose the model's mapping.
    modelLinkState.store (linkState);
    firmwareVersion = version;
    bound.store (processor);
    // A connection with no instance waiting binds nothing and maps for nobody.
    MakeItemMapping (processor);
    if (IsSmallLinkState (linkState))
        manager->SetProcessor (processor); // the small controller's lights and setting replies
    if (processor == nullptr)
        return;
    QueueVersion (processor, version);
    processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, linkState, 7);
}

void VXDHWMapper::MapControlChange (int controller, int value)
{
    // Held until the event is posted, not just while mapping: Forget takes the same lock, so the
    // instance cannot be forgotten halfway through.
    const std::lock_guard<std::mutex> guard (mappingLock);
    VXDHWClient* const processor = bound.load();
    if (itemMapping == nullptr || processor == nullptr || &itemMapping->GetProcessor() != processor)
        return;
    float out = -1.0f;
    bool relative = false;
    const int target = itemMapping->MapController (controller, (float) value, out, relative);
    // A negative target means the mapping has no event for this control.
    if (target >= 0)
        processor->PostControllerEvent (relative ? ControllerEvent::relativeFloat : ControllerEvent::absoluteFloat, target,
                                        BitsOf (out), mappedEventFlags);
}

void VXDHWMapper::MapNote (const VXDHWMidiMessage* message, int note, int velocity)
{
    const std::lock_guard<std::mutex> guard (mappingLock);
    VXDHWClient* const processor = bound.load();
    if (itemMapping == nullptr || processor == nullptr || &itemMapping->GetProcessor() != processor)
        return;
    // The real status byte keeps the channel. Without a message one is made up on the first
    // channel: velocity 64 gives 0x90, velocity 0 gives 0x80.
    int status = message != nullptr && message->getRawDataSize() > 0 ? message->getRawData()[0]
                                                                     : (velocity > 0 ? 0x90 : 0x80);
    const int target = itemMapping->MapNote (status, note, velocity);
    if (target < 0)
        return;
    // A note-on with velocity 0 means note-off in MIDI. For the small models it is rewritten with
    // its channel kept, 0x93 to 0x83, after the mapping has seen the original status.
    if (IsSmallLinkState (modelLinkState.load()) && velocity == 0)
        status = 0x80 | (status & 0x0f);
    // Packs three bytes into one integer, status lowest: status 0x90, note 60 and velocity 100
    // give 0x643C90.
    processor->PostControllerEvent (ControllerEvent::controlEvent, target,
                                    (status & 0xff) | (note & 0xff) << 8 | (velocity & 0xff) << 16, 0);
}

void VXDHWMapper::MapAftertouch (int note, int pressure)
{
    const std::lock_guard<std::mutex> guard (mappingLock);
    VXDHWClient* const processor = bound.load();
    if (itemMapping == nullptr || processor == nullptr || &itemMapping->GetProcessor() != processor)
        return;
    float out = -1.0f;
    const int target = itemMapping->MapAftertouch (note, (float) pressure, out);
    // Targets 0 to 15 are pads and get the raw pressure byte; from 16 up the target is a parameter
    // and gets the mapped float.
    if (target > 15)
        processor->PostControllerEvent (ControllerEvent::absoluteFloat, target, BitsOf (out), mappedEventFlags);
    else if (target >= 0)
        processor->PostControllerEvent (ControllerEvent::padPressure, target, pressure & 0xff, 0);
}

void VXDHWMapper::HandleHardwareEvent (int event, int a, int b, const VXDHWMidiMessage* message)
{
    switch (event)
    {
        case connectedFullSize:      ConnectModel (1, (uint32_t) b); break;
        case connectedFullSizeMidiMode: ConnectModel (2, (uint32_t) b); break;
        case connectedSmall:         ConnectModel (3, (uint32_t) b); break;
        case connectedSmallMidiMode: ConnectModel (4, (uint32_t) b); break;

        case controllerLeft: ControllerLeft(); break;

        case nothingFound:
            manager->SetNothingFound (true);
            // The waiting instance is told state 0 and dropped, so a later connection binds nobody
            // unless Bind is called again.
            if (auto* processor = pending.exchange (nullptr))
                processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, 0, 1);
            break;

        case commandReply:
            if (a == heldSettingCommand)
                if (auto* processor = bound.load())
                    processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerHeldSetting, b, 1);
            break;

        case controlChange: MapControlChange (a, b); break;
        case note:          MapNote (message, a, b); break;
        case aftertouch:    MapAftertouch (a, b); break;

        // Events 1, 4, 9, 10 and 11 end here without effect.
        default:
            break;
    }
}

void VXDHWMapper::ControllerLeft()
{
    // The link is free again: the next instance that asks searches, finds the
    // controller when it is back and is bound to it. None stays bound to a
    // link that is gone.
    connected.store (false);
    // modelLinkState keeps the last model's value after a leave; `connected` is what tells whether
    // the link is up.
    VXDHWClient* const processor = bound.exchange (nullptr);
    MakeItemMapping (nullptr);
    manager->SetProcessor (nullptr);
    if (processor != nullptr)
        processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerState, 0, 5);
}

void VXDHWMapper::SetLed (int code, bool on, VXDHWClient* processor)
{
    manager->SetProcessor (processor);
    manager->SetLed (code, on);
}

void VXDHWMapper::SetScreenLines (const juce::String& first, const juce::String& second)
{
    manager->SetScreenLines (first, second);
}

void VXDHWMapper::SetScreenText (const juce::String& text, bool secondLine)
{
    manager->SetScreenText (text, secondLine);
}

void VXDHWMapper::SendCommand (int command, const uint8_t* payload, int length)
{
    manager->SendCommand (command, payload, length);
}

void VXDHWMapper::Forget (VXDHWClient* processor)
{
    VXDHWClient* expected = processor;
    // Clears the slot if it still holds this instance; another one bound since then stays. This
    // comes before the lock below: a mapping that starts later finds null, and one already running
    // is waited for.
    bound.compare_exchange_strong (expected, nullptr);
    // A failed exchange overwrites `expected` with the value it found, so it is set again before
    // the second slot is tested.
    expected = processor;
    pending.compare_exchange_strong (expected, nullptr);
    manager->ForgetProcessor (processor);
    // Waits for a mapping at work on the MIDI thread, and drops one made for the instance.
    std::unique_ptr<VXDHWItemMapping> old;
    {
        const std::lock_guard<std::mutex> guard (mappingLock);
        if (itemMapping != nullptr && &itemMapping->GetProcessor() == processor)
            old = std::move (itemMapping);
    }
}

} // namespace NORVELL_VEXEL

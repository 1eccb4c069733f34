#pragma once

#include "VXDMidiInputListener.h"

#include "platform/midi/MidiPortSystem.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <shared_mutex>
#include <vector>

namespace NORVELL_VEXEL
{
/** The process-wide MIDI input hub: each device is opened once, shared by use
    count, and every message it delivers goes to each listener that asked for
    it, tagged with the device's id. The first user creates it
    (AddReference) and the last one's ReleaseReference deletes it.

    Opening and removal run on the message thread, the fan-out on the
    devices' input threads. The listener table is read under a shared lock and
    changed under an exclusive one, so once RemoveListener has returned the
    listener is called no more and may be deleted. Devices are opened and
    closed outside the lock (a device's own lock is held while it delivers).
    A listener must not open or remove from within its callback. */
class VXDMidiInputs : public MidiInputReceiver
{
public:
    static constexpr const char* refusedDeviceName = "IAC Driver Vexel1 Midi OUT";
    static constexpr int tableGrowth = 8;

    /** The devices come from `ports`, which must outlive the hub. */
    explicit VXDMidiInputs (MidiPortSystem& ports = MidiPortSystem::GetDefault());
    ~VXDMidiInputs() override;

    VXDMidiInputs (const VXDMidiInputs&) = delete;
    VXDMidiInputs& operator= (const VXDMidiInputs&) = delete;

    /** The id (1 or more) of the opened device, 0 when the device is refused,
        -1 when it cannot be opened. */
    int OpenForListener (VXDMidiInputListener* listener, const juce::String& deviceName);
    /** Undoes one OpenForListener; id 0 does nothing. */
    void RemoveListener (VXDMidiInputListener* listener, int id);
    bool IsOpen (const juce::String& deviceName) const;
    int GetSlotCount() const;
    int GetUseCount (int id) const;
    MidiPortSystem& GetPorts() const noexcept { return ports; }

    /** True when a MIDI input device of that name exists now (the process's ports). */
    static bool IsMidiInputPresent (const juce::String& deviceName);

    //==========================================================================
    // The process-wide hub and its reference count (message thread).
    static VXDMidiInputs* GetInstance() noexcept { return instance; }
    static int GetReferenceCount() noexcept { return referenceCount; }
    /** Creates the hub on the process's ports when none exists, then counts one reference. */
    static VXDMidiInputs* AddReference();
    /** Drops one reference; the hub is deleted when the count falls from 1 to 0. */
    static void ReleaseReference();

    /** The fan-out, called by the opened devices on their input threads. */
    void HandleIncomingMidi (MidiInputPort* source, const juce::MidiMessage& message) override;
    void HandlePartialSysex (MidiInputPort* source, const juce::uint8* data, int size) override;

private:
    struct Entry
    {
        int useCount = 0;
        int id = 0;
        juce::String name;
        std::unique_ptr<MidiInputPort> input;
    };
    struct Slot
    {
        VXDMidiInputListener* listener = nullptr;
        Entry* entry = nullptr;
    };

    Entry* FindEntryLocked (const juce::String& name) const;
    void PlaceLocked (VXDMidiInputListener* listener, Entry* entry);
    /** Takes one use; the entry of the last use is handed back to be deleted outside the lock. */
    std::unique_ptr<Entry> ReleaseLocked (Entry* entry);
    static int NextId() noexcept;

    MidiPortSystem& ports;
    mutable std::shared_mutex tableLock;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Slot> slots;

    static VXDMidiInputs* instance;
    static int referenceCount;
};

} // namespace NORVELL_VEXEL

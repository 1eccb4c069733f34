#pragma once

#include "MidiInputPort.h"
#include "VXDMidiInputListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** The process-wide MIDI input hub: each device is opened once, shared by use
    count, and every message it delivers goes to each listener that asked for
    it, tagged with the device's id. Created by the first plug-in instance
    (AcquireMidiInputs) and deleted when the last reference is released.

    Opening and removal run on the message thread; the fan-out runs on the
    devices' MIDI input threads and takes no lock (a listener being removed is
    skipped). */
class VXDMidiInputs
{
public:
    static constexpr const char* refusedDeviceName = "IAC Driver Vexel1 Midi OUT";
    static constexpr int tableGrowth = 8;

    /** Opens a device by name, delivering to the hub; null when it cannot be
        opened. The default opens the toolkit's MIDI input devices; tests
        inject their own. */
    using DeviceOpener = std::function<std::unique_ptr<MidiInputPort> (const juce::String& name, VXDMidiInputs& hub)>;

    explicit VXDMidiInputs (DeviceOpener opener = {});
    ~VXDMidiInputs();

    /** The id (1 or more) of the opened device, 0 when the device is refused,
        -1 when it cannot be opened. */
    int OpenForListener (VXDMidiInputListener* listener, const juce::String& deviceName);
    /** Undoes one OpenForListener; id 0 does nothing. */
    void RemoveListener (VXDMidiInputListener* listener, int id);
    bool IsOpen (const juce::String& deviceName) const;
    int GetSlotCount() const noexcept { return (int) slots.size(); }
    int GetUseCount (int id) const;

    /** True when a MIDI input device of that name exists now. */
    static bool IsMidiInputPresent (const juce::String& deviceName);

    //==========================================================================
    // The process-wide hub and its reference count (message thread).
    static VXDMidiInputs* GetInstance() noexcept { return instance; }
    static int GetReferenceCount() noexcept { return referenceCount; }
    /** Creates the hub when none exists, then counts one reference. */
    static VXDMidiInputs* AcquireMidiInputs();
    /** Drops one reference; the hub is deleted when the count falls from 1 to 0. */
    static void ReleaseMidiInputs();

    /** The fan-out, called by the opened ports on their input threads. */
    void DeliverMessage (MidiInputPort* source, const juce::MidiMessage& message);
    void DeliverPartialSysex (MidiInputPort* source, const juce::uint8* data, int size);

private:
    struct Entry
    {
        int useCount = 0;
        int id = 0;
        std::unique_ptr<MidiInputPort> input;
    };
    struct Slot
    {
        VXDMidiInputListener* listener = nullptr;
        Entry* entry = nullptr;
    };

    Entry* OpenOrShare (const juce::String& name);
    void Release (Entry* entry);
    static int NextId() noexcept;

    DeviceOpener openDevice;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Slot> slots;
    std::atomic<VXDMidiInputListener*> listenerBeingRemoved { nullptr };

    static VXDMidiInputs* instance;
    static int referenceCount;
    static int lastId;
};

} // namespace NORVELL_VEXEL

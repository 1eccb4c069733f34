#include "VXDMidiInputs.h"

#include "ToolkitMidiInputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace NORVELL_VEXEL
{
VXDMidiInputs* VXDMidiInputs::instance = nullptr;
int VXDMidiInputs::referenceCount = 0;
int VXDMidiInputs::lastId = 0;

namespace
{
std::unique_ptr<MidiInputPort> OpenToolkitDevice (const juce::String& name, VXDMidiInputs& hub)
{
    return ToolkitMidiInputPort::Open (
        name, [&hub] (MidiInputPort* port, const juce::MidiMessage& message) { hub.DeliverMessage (port, message); },
        [&hub] (MidiInputPort* port, const juce::uint8* data, int size) { hub.DeliverPartialSysex (port, data, size); });
}
} // namespace

VXDMidiInputs::VXDMidiInputs (DeviceOpener opener)
    : openDevice (opener ? std::move (opener) : DeviceOpener (OpenToolkitDevice)),
      slots ((size_t) tableGrowth)
{
}

VXDMidiInputs::~VXDMidiInputs()
{
    for (auto& entry : entries)
        if (entry->input != nullptr)
            entry->input->Stop();
}

int VXDMidiInputs::NextId() noexcept
{
    lastId = lastId >= std::numeric_limits<int>::max() ? 1 : lastId + 1;
    return lastId;
}

int VXDMidiInputs::OpenForListener (VXDMidiInputListener* listener, const juce::String& deviceName)
{
    if (deviceName == refusedDeviceName)
        return 0;

    Slot* freeSlot = nullptr;
    for (auto& slot : slots)
    {
        if (slot.entry != nullptr && slot.listener == listener && slot.entry->input != nullptr
            && slot.entry->input->GetName() == deviceName)
            return slot.entry->id;
        if (freeSlot == nullptr && slot.listener == nullptr)
            freeSlot = &slot;
    }

    Entry* entry = OpenOrShare (deviceName);
    if (entry == nullptr)
        return -1;
    if (freeSlot == nullptr)
    {
        const size_t first = slots.size();
        slots.resize (first + (size_t) tableGrowth);
        freeSlot = &slots[first];
    }
    freeSlot->listener = listener;
    freeSlot->entry = entry;
    return entry->id;
}

VXDMidiInputs::Entry* VXDMidiInputs::OpenOrShare (const juce::String& name)
{
    for (auto& entry : entries)
        if (entry->input != nullptr && entry->input->GetName() == name)
        {
            ++entry->useCount;
            return entry.get();
        }

    auto input = openDevice (name, *this);
    if (input == nullptr)
        return nullptr;
    auto entry = std::make_unique<Entry>();
    entry->useCount = 1;
    entry->id = NextId();
    entry->input = std::move (input);
    entry->input->Start();
    entries.push_back (std::move (entry));
    return entries.back().get();
}

void VXDMidiInputs::Release (Entry* entry)
{
    if (--entry->useCount > 0)
        return;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->get() == entry)
        {
            if (entry->input != nullptr)
                entry->input->Stop();
            entries.erase (it);
            return;
        }
}

void VXDMidiInputs::RemoveListener (VXDMidiInputListener* listener, int id)
{
    if (id == 0)
        return;
    for (auto& slot : slots)
        if (slot.entry != nullptr && slot.entry->id == id && slot.listener == listener)
        {
            listenerBeingRemoved.store (listener);
            Entry* entry = slot.entry;
            slot.listener = nullptr;
            slot.entry = nullptr;
            Release (entry);
            listenerBeingRemoved.store (nullptr);
            return;
        }
}

bool VXDMidiInputs::IsOpen (const juce::String& deviceName) const
{
    for (const auto& entry : entries)
        if (entry->input != nullptr && entry->input->GetName() == deviceName && entry->id >= 0)
            return true;
    return false;
}

int VXDMidiInputs::GetUseCount (int id) const
{
    for (const auto& entry : entries)
        if (entry->id == id)
            return entry->useCount;
    return 0;
}

bool VXDMidiInputs::IsMidiInputPresent (const juce::String& deviceName)
{
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (device.name == deviceName)
            return true;
    return false;
}

void VXDMidiInputs::DeliverMessage (MidiInputPort* source, const juce::MidiMessage& message)
{
    for (const auto& slot : slots)
        if (slot.entry != nullptr && slot.listener != nullptr && slot.entry->input.get() == source
            && slot.listener != listenerBeingRemoved.load())
            slot.listener->HandleInputMessage (slot.entry->id, source, message);
}

void VXDMidiInputs::DeliverPartialSysex (MidiInputPort* source, const juce::uint8* data, int size)
{
    for (const auto& slot : slots)
        if (slot.entry != nullptr && slot.listener != nullptr && slot.entry->input.get() == source
            && slot.listener != listenerBeingRemoved.load())
            slot.listener->HandlePartialSysex (slot.entry->id, source, data, size);
}

//==============================================================================
VXDMidiInputs* VXDMidiInputs::AcquireMidiInputs()
{
    if (instance == nullptr)
        instance = new VXDMidiInputs();
    ++referenceCount;
    return instance;
}

void VXDMidiInputs::ReleaseMidiInputs()
{
    if (referenceCount <= 0)
        return;
    if (--referenceCount == 0)
    {
        delete instance;
        instance = nullptr;
    }
}

} // namespace NORVELL_VEXEL

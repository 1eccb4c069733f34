/*
 * Shares opened MIDI inputs among listeners and forwards what each device delivers. Entries own
 * the devices and count their uses, while slots pair a listener with an entry, so one device can
 * appear in several slots. Opening looks for an existing entry before and after the device call;
 * removal empties a slot and gives up the entry with its last use. Deliveries take tableLock
 * themselves, so devices are opened and closed outside it.
 */
#include "VXDMidiInputs.h"

#include <atomic>
#include <limits>
#include <mutex>

namespace NORVELL_VEXEL
{
VXDMidiInputs* VXDMidiInputs::instance = nullptr;
int VXDMidiInputs::referenceCount = 0;

namespace
{
std::atomic<int> lastId { 0 };
} // namespace

VXDMidiInputs::VXDMidiInputs (MidiPortSystem& portSystem) : ports (portSystem), slots ((size_t) tableGrowth) {}

VXDMidiInputs::~VXDMidiInputs()
{
    std::vector<std::unique_ptr<Entry>> closing;
    {
        const std::unique_lock<std::shared_mutex> guard (tableLock);
        closing.swap (entries);
        for (auto& slot : slots)
            slot = Slot();
    }
    // Stopped with the lock released: a delivery in progress needs the shared lock, and stopping
    // under the exclusive one could leave each side waiting for the other.
    for (auto& entry : closing)
        if (entry->input != nullptr)
            entry->input->Stop();
}

// Takes the next id in a compare-and-swap loop, where a failed exchange reloads id. Ids start at 1
// and restart at 1 after the largest int, so 0 and -1 stay free for OpenForListener's refused and
// failed results.
int VXDMidiInputs::NextId() noexcept
{
    int id = lastId.load();
    int next = 0;
    do
        next = id >= std::numeric_limits<int>::max() ? 1 : id + 1;
    while (! lastId.compare_exchange_weak (id, next));
    return next;
}

VXDMidiInputs::Entry* VXDMidiInputs::FindEntryLocked (const juce::String& name) const
{
    for (const auto& entry : entries)
        if (entry->name == name)
            return entry.get();
    return nullptr;
}

void VXDMidiInputs::PlaceLocked (VXDMidiInputListener* listener, Entry* entry)
{
    Slot* free = nullptr;
    for (auto& slot : slots)
        if (slot.listener == nullptr)
        {
            free = &slot;
            break;
        }
    if (free == nullptr)
    {
        // An index, because resize may move the slots. With 8 full slots, first is 8, the table
        // grows to 16 and slot 8 is used.
        const size_t first = slots.size();
        slots.resize (first + (size_t) tableGrowth);
        free = &slots[first];
    }
    free->listener = listener;
    free->entry = entry;
}

int VXDMidiInputs::OpenForListener (VXDMidiInputListener* listener, const juce::String& deviceName)
{
    if (deviceName == refusedDeviceName)
        return 0;

    {
        const std::unique_lock<std::shared_mutex> guard (tableLock);
        // A listener that already has this device gets its id back without a further use, so a
        // single RemoveListener ends both opens.
        for (const auto& slot : slots)
            if (slot.entry != nullptr && slot.listener == listener && slot.entry->name == deviceName)
                return slot.entry->id;
        if (Entry* shared = FindEntryLocked (deviceName))
        {
            ++shared->useCount;
            PlaceLocked (listener, shared);
            return shared->id;
        }
    }

    // Opened and started before it is published, outside the lock.
    auto input = ports.OpenInput (deviceName, *this);
    if (input == nullptr)
        return -1;
    // Messages that arrive between Start and publication match no slot and are dropped.
    input->Start();

    // Declared outside the locked block so that a surplus port is destroyed after the lock is
    // gone.
    std::unique_ptr<MidiInputPort> unused;
    int id = 0;
    {
        const std::unique_lock<std::shared_mutex> guard (tableLock);
        // Looked up again because another caller may have published the same device while the lock
        // was free; its entry is then shared and the port just opened is given up.
        if (Entry* shared = FindEntryLocked (deviceName))
        {
            ++shared->useCount;
            PlaceLocked (listener, shared);
            id = shared->id;
            unused = std::move (input);
        }
        else
        {
            auto entry = std::make_unique<Entry>();
            entry->useCount = 1;
            entry->id = NextId();
            entry->name = deviceName;
            entry->input = std::move (input);
            id = entry->id;
            entries.push_back (std::move (entry));
            PlaceLocked (listener, entries.back().get());
        }
    }
    return id;
}

std::unique_ptr<VXDMidiInputs::Entry> VXDMidiInputs::ReleaseLocked (Entry* entry)
{
    // The use count equals the number of slots pointing at the entry, so at zero no slot refers to
    // it.
    if (--entry->useCount > 0)
        return nullptr;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->get() == entry)
        {
            auto released = std::move (*it);
            entries.erase (it);
            return released;
        }
    return nullptr;
}

// Matches listener and id together, so other listeners of the same device keep their slots. The -1
// of a failed open matches no entry and changes nothing.
void VXDMidiInputs::RemoveListener (VXDMidiInputListener* listener, int id)
{
    if (id == 0)
        return;
    std::unique_ptr<Entry> closing;
    {
        // Taken exclusively: a delivery to this listener in progress ends first.
        const std::unique_lock<std::shared_mutex> guard (tableLock);
        for (auto& slot : slots)
            if (slot.entry != nullptr && slot.entry->id == id && slot.listener == listener)
            {
                Entry* entry = slot.entry;
                slot = Slot();
                closing = ReleaseLocked (entry);
                break;
            }
    }
    if (closing != nullptr)
        closing->input.reset(); // closes the device, outside the lock
}

bool VXDMidiInputs::IsOpen (const juce::String& deviceName) const
{
    const std::shared_lock<std::shared_mutex> guard (tableLock);
    const Entry* entry = FindEntryLocked (deviceName);
    return entry != nullptr && entry->id >= 0;
}

int VXDMidiInputs::GetSlotCount() const
{
    const std::shared_lock<std::shared_mutex> guard (tableLock);
    return (int) slots.size();
}

int VXDMidiInputs::GetUseCount (int id) const
{
    const std::shared_lock<std::shared_mutex> guard (tableLock);
    for (const auto& entry : entries)
        if (entry->id == id)
            return entry->useCount;
    return 0;
}

bool VXDMidiInputs::IsMidiInputPresent (const juce::String& deviceName)
{
    return MidiPortSystem::GetDefault().GetInputNames().contains (deviceName);
}

// Matches by port pointer, so a port with three listeners gives three calls, each with the same
// id.
void VXDMidiInputs::HandleIncomingMidi (MidiInputPort* source, const juce::MidiMessage& message)
{
    const std::shared_lock<std::shared_mutex> guard (tableLock);
    for (const auto& slot : slots)
        if (slot.entry != nullptr && slot.listener != nullptr && slot.entry->input.get() == source)
            slot.listener->HandleInputMessage (slot.entry->id, source, message);
}

void VXDMidiInputs::HandlePartialSysex (MidiInputPort* source, const juce::uint8* data, int size)
{
    const std::shared_lock<std::shared_mutex> guard (tableLock);
    for (const auto& slot : slots)
        if (slot.entry != nullptr && slot.listener != nullptr && slot.entry->input.get() == source)
            slot.listener->HandlePartialSysex (slot.entry->id, source, data, size);
}

//==============================================================================
VXDMidiInputs* VXDMidiInputs::AddReference()
{
    if (instance == nullptr)
        instance = new VXDMidiInputs();
    ++referenceCount;
    return instance;
}

void VXDMidiInputs::ReleaseReference()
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

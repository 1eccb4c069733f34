#include "VXDMidiRecordManager.h"

#include "TransportChange.h"

#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int hostSyncModeLow = 3;
constexpr int hostSyncModeHigh = 4;

uint32_t MessageWord (int status, int data1, int data2) noexcept
{
    return (uint32_t) (status & 0xff) | (uint32_t) (data1 & 0xff) << 8 | (uint32_t) (data2 & 0xff) << 16;
}
} // namespace

float VXDMidiRecordManager::Read (int id) const noexcept
{
    return owner != nullptr ? owner->GetParameter (id) : 0.0f;
}

bool VXDMidiRecordManager::FollowsHost() const noexcept
{
    const int mode = (int) Read (P::syncMode);
    return mode == hostSyncModeLow || mode == hostSyncModeHigh;
}

void VXDMidiRecordManager::TakePendingOutput() noexcept
{
    // The selection is taken over from a non-null pending value only, as it stands.
    if (auto* pending = pendingOutput.exchange (nullptr))
        selectedOutput = pending;
}

void VXDMidiRecordManager::Push (uint32_t stamp, uint32_t message) noexcept
{
    // One word always stays free; a pair that does not fit whole is dropped,
    // so the reader never pairs a message with the next entry's time stamp.
    const uint32_t used = (writeIndex - readIndex) & ringMask;
    if (used + 2 > ringMask)
        return;
    ring[writeIndex] = stamp;
    ring[(writeIndex + 1) & ringMask] = message;
    writeIndex = (writeIndex + 2) & ringMask;
}

void VXDMidiRecordManager::TransportChanged (int change) noexcept
{
    lastTransportChange = change;
    if (engine != nullptr)
        timeStamp = (uint32_t) engine->GetSubBlockCounter();
    if (change == transportStarted)
        armed = true;
    else if (change == transportStopped)
        armed = false;
}

void VXDMidiRecordManager::PadEvent (int status, int data1, int data2) noexcept
{
    ++padEventCount;
    lastPadEvent = (int) MessageWord (status, data1, data2);
    if (owner == nullptr || Read (P::sendMidiFromPads) == 0.0f || ! FollowsHost())
        return;
    switch (status & 0xf0)
    {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xD0:
            Push (timeStamp, MessageWord (status, data1, data2));
            break;
        default:
            break;
    }
}

void VXDMidiRecordManager::PolyphonicAftertouch (int note, int pressure) noexcept
{
    lastAftertouchNote = note;
    PadEvent (0xA0, note, pressure);
}

void VXDMidiRecordManager::SequencerNote (int status, int data1, int data2, int64_t stamp) noexcept
{
    TakePendingOutput();
    if (owner == nullptr || Read (P::sendMidiFromSequencer) == 0.0f || ! armed || ! FollowsHost())
        return;
    Push ((uint32_t) stamp, MessageWord (status, data1, data2));
}

void VXDMidiRecordManager::WriteQueuedNotes (juce::MidiBuffer& midi, int64_t t0, int leftover, int frames) noexcept
{
    TakePendingOutput();
    if (! FollowsHost() || ! (armed || Read (P::sendMidiFromPads) != 0.0f))
        return;
    const int lastFrame = std::max (0, frames - 1);
    while (readIndex != writeIndex)
    {
        const uint32_t stamp = ring[readIndex];
        const uint32_t message = ring[(readIndex + 1) & ringMask];
        readIndex = (readIndex + 2) & ringMask;
        const int status = (int) (message & 0xff);
        if ((status & 0xe0) != 0x80)
            continue; // pressure and aftertouch are recorded, never written
        // The counter is 32 bits wide in the ring: the difference is taken in
        // that width, and an event stamped before the block goes to its start.
        const int32_t subBlocks = (int32_t) (stamp - (uint32_t) t0);
        const int64_t position = (int64_t) subBlocks * subBlockFrames + leftover;
        const uint8_t bytes[3] = { (uint8_t) status, (uint8_t) ((message >> 8) & 0x7f), (uint8_t) ((message >> 16) & 0x7f) };
        midi.addEvent (bytes, 3, (int) std::clamp<int64_t> (position, 0, lastFrame));
    }
}

} // namespace NORVELL_VEXEL

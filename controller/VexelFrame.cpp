/*
 * Assembles controller frames byte by byte into a caller's buffer. Build and BuildReply share one
 * argument check and one writer and differ in the source of the sequence number: a process-wide
 * atomic counter or the caller. The check has to run first, because the writer tests no bounds
 * itself.
 */
#include "VexelFrame.h"

#include "Sysex7Codec.h"
#include "VexelManufacturerId.h"

#include <atomic>
#include <cstring>

namespace NORVELL_VEXEL
{
static_assert (VexelFrame::packedOverhead + Sysex7::PackedSize (VexelFrame::maxPayload) <= VexelFrame::bufferSize);
// The counter wraps through 2^32, a multiple of 128, so the numbers stay in order.
static_assert ((1ull << 32) % VexelFrame::sequenceModulo == 0);

juce::MidiMessage VexelFrame::Buffer::ToMessage() const
{
    return juce::MidiMessage (bytes, count);
}

namespace
{
std::atomic<uint32_t> sequenceCounter { 0 };

int TakeSequence() noexcept
{
    // fetch_add returns the value before the increment, so concurrent callers get different
    // counts; a count of 130 gives 2.
    return (int) (sequenceCounter.fetch_add (1) % (uint32_t) VexelFrame::sequenceModulo);
}

bool CanBuild (int command, const uint8_t* payload, int length, bool packed) noexcept
{
    // A null payload is accepted only with length 0.
    if (command < 0 || command > 0x7F || length < 0 || length > VexelFrame::maxPayload || (length > 0 && payload == nullptr))
        return false;
    // A raw byte above 7F would read as a MIDI status byte inside the message; packing removes the
    // top bits, so packed payloads skip this test.
    if (! packed)
        for (int i = 0; i < length; ++i)
            if (payload[i] > 0x7F)
                return false;
    return true;
}

void Fill (int sequence, int command, const uint8_t* payload, int length, bool packed, VexelFrame::Buffer& frame)
{
    uint8_t* out = frame.bytes;
    int count = 0;
    out[count++] = 0xF0;
    for (const uint8_t byte : vexelManufacturerId)
        out[count++] = byte;
    out[count++] = VexelFrame::family;
    out[count++] = VexelFrame::product;
    out[count++] = (uint8_t) (sequence % VexelFrame::sequenceModulo);
    out[count++] = (uint8_t) length;
    out[count++] = (uint8_t) command;
    if (packed)
    {
        uint8_t checksum = 0;
        // The checksum precedes the payload but is known only after packing, so its place is kept
        // free here.
        const int checksumAt = count++;
        // Goes in as the room left, less one byte for F7 (48 - 1 - 10 = 37), and comes back as the
        // packed size.
        int packedSize = VexelFrame::bufferSize - 1 - count;
        PackSysex7 (payload, length, out + count, packedSize, checksum);
        out[checksumAt] = checksum;
        count += packedSize;
    }
    else if (length > 0)
    {
        std::memcpy (out + count, payload, (size_t) length);
        count += length;
    }
    out[count++] = 0xF7;
    frame.count = count;
}
} // namespace

bool VexelFrame::Build (int command, const uint8_t* payload, int length, bool packed, Buffer& frame)
{
    if (! CanBuild (command, payload, length, packed))
        return false;
    Fill (TakeSequence(), command, payload, length, packed, frame);
    return true;
}

bool VexelFrame::BuildReply (int sequence, int command, const uint8_t* payload, int length, bool packed, Buffer& frame)
{
    // A negative number would stay negative under the modulo and not give a 7-bit byte.
    if (sequence < 0 || ! CanBuild (command, payload, length, packed))
        return false;
    Fill (sequence, command, payload, length, packed, frame);
    return true;
}

int VexelFrame::GetNextSequence() noexcept
{
    return (int) (sequenceCounter.load() % (uint32_t) sequenceModulo);
}

void VexelFrame::ResetSequence() noexcept
{
    sequenceCounter.store (0);
}

} // namespace NORVELL_VEXEL

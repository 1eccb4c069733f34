/*
 * Answers a plug-in's calls back into the host for one slot. The constructor fills a table of
 * function pointers and passes the slot itself as context, so each static callback starts by
 * casting that context back to its slot. Questions about position, tempo and time are answered
 * from the slot's settings, the shared transport and the running time, which has to be set before
 * the render call it belongs to. What the plug-in reports (MIDI output, control changes, gestures,
 * window sizes) becomes a record in the shared event log, tagged with the slot's number.
 */
#include "HostSlot.h"

#include <cstring>

namespace vexel_host
{
// The settings are copied, but the transport and the log are held by reference and must outlive
// the slot.
HostSlot::HostSlot (const Settings& slotSettings, HostTransport& hostTransport, HostEventLog& eventLog)
    : settings (slotSettings), transport (hostTransport), log (eventLog)
{
    services.structSize = sizeof (services);
    // The callbacks get this raw address back, so the slot must stay where it was built; the
    // deleted copy operations keep it there.
    services.context = this;
    services.sampleRate = settings.sampleRate;
    services.hardwareBufferSize = settings.hardwareBufferSize;
    services.midiAvailable = settings.midi ? 1 : 0;
    services.GetRunningTime = &HostSlot::GetRunningTime;
    services.ReadMidiInput = &HostSlot::ReadMidiInput;
    services.WriteMidiOutput = &HostSlot::WriteMidiOutput;
    services.GetTransport = &HostSlot::GetTransport;
    services.TicksAtSampleLocation = &HostSlot::TicksAtSampleLocation;
    services.GetTimeCode = &HostSlot::GetTimeCode;
    services.ControlChanged = &HostSlot::ControlChanged;
    services.ControlGesture = &HostSlot::ControlGesture;
    services.WindowSizeChanged = &HostSlot::WindowSizeChanged;
    services.GetHardwareBufferSize = &HostSlot::GetHardwareBufferSize;
    services.IsRenderingOffline = &HostSlot::IsRenderingOffline;

    // Sized once for the largest block. The pointer arrays filled below point into these vectors,
    // so resizing one later would leave its pointer dangling. All maxOutputs output buffers are
    // allocated, whatever numOutputs is later set to.
    inputs.assign (numInputs, std::vector<float> (size_t (settings.maxBlockSize)));
    outputs.assign (maxOutputs, std::vector<float> (size_t (settings.maxBlockSize)));
    for (int c = 0; c < numInputs; ++c)
        inputPointers[c] = inputs[size_t (c)].data();
    for (int c = 0; c < maxOutputs; ++c)
        outputPointers[c] = outputs[size_t (c)].data();
}

int32_t HostSlot::IsRenderingOffline (void* context)
{
    // Offline this host renders as fast as it can, paced by no clock.
    return static_cast<HostSlot*> (context)->settings.realTime ? 0 : 1;
}

int32_t HostSlot::GetHardwareBufferSize (void* context)
{
    const auto& settings = static_cast<HostSlot*> (context)->settings;
    // The live value wins when the host lends one; otherwise the size fixed in the settings is the
    // answer. Relaxed order is enough because the number stands alone and no other data is
    // published with it.
    return settings.hardwareBufferNow != nullptr ? settings.hardwareBufferNow->load (std::memory_order_relaxed) : settings.hardwareBufferSize;
}

int64_t HostSlot::GetRunningTime (void* context)
{
    return static_cast<HostSlot*> (context)->runningTime;
}

int32_t HostSlot::ReadMidiInput (void* context, int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity)
{
    auto& slot = *static_cast<HostSlot*> (context);
    // Counted before the arguments are checked, so a call that asks for nothing still shows up as
    // a read.
    slot.midiReads.fetch_add (1, std::memory_order_relaxed);
    if (packets == nullptr || capacity <= 0 || frames <= 0)
        return 0;
    return slot.midi.Read (start, frames, packets, capacity);
}

int32_t HostSlot::WriteMidiOutput (void* context, const PlugInMidiPacket* packet)
{
    auto& slot = *static_cast<HostSlot*> (context);
    // A null packet is refused before the counter moves, so midiWrites matches the number of
    // records logged here.
    if (packet == nullptr)
        return -1;
    slot.midiWrites.fetch_add (1, std::memory_order_relaxed);
    HostEventLog::Record record;
    record.kind = HostEventLog::Kind::midiOut;
    record.slot = slot.settings.number;
    // The packet's time is an offset into the current render call; adding the running time makes
    // it a position in the run. With a running time of 1024 and a time stamp of 10 the log gets
    // 1034.
    record.a = slot.runningTime + packet->timeStamp;
    record.b = packet->length;
    // Copies the record's whole data array, not just the message; the length in `b` tells how many
    // of the bytes count.
    std::memcpy (record.data, packet->data, sizeof (record.data));
    slot.log.Append (record);
    return 0;
}

void HostSlot::GetTransport (void* context, PlugInTransportState* state)
{
    const auto& transport = static_cast<HostSlot*> (context)->transport;
    state->tempo = transport.GetTempo();
    state->numerator = transport.GetNumerator();
    state->denominator = transport.GetDenominator();
    state->playing = transport.IsPlaying() ? 1 : 0;
    // The transport keeps a single position, so both locations report it whether it is playing or
    // stopped.
    state->playbackSampleLocation = transport.GetSampleLocation();
    state->stoppedSampleLocation = transport.GetSampleLocation();
}

int64_t HostSlot::TicksAtSampleLocation (void* context, int64_t location)
{
    return static_cast<HostSlot*> (context)->transport.TicksAtSampleLocation (location);
}

void HostSlot::GetTimeCode (void* context, int32_t* code, int64_t* offset)
{
    const auto& slot = *static_cast<HostSlot*> (context);
    // The caller may pass null for either value it does not want.
    if (code != nullptr)
        *code = slot.settings.frameRateCode;
    if (offset != nullptr)
        *offset = slot.settings.frameOffset;
}

void HostSlot::ControlChanged (void* context, int32_t index, int32_t value)
{
    auto& slot = *static_cast<HostSlot*> (context);
    HostEventLog::Record record;
    record.kind = HostEventLog::Kind::controlChanged;
    record.slot = slot.settings.number;
    record.b = index;
    record.c = value;
    slot.log.Append (record);
}

void HostSlot::ControlGesture (void* context, int32_t index, int32_t begin)
{
    auto& slot = *static_cast<HostSlot*> (context);
    HostEventLog::Record record;
    record.kind = begin != 0 ? HostEventLog::Kind::gestureBegin : HostEventLog::Kind::gestureEnd;
    record.slot = slot.settings.number;
    record.b = index;
    slot.log.Append (record);
}

void HostSlot::WindowSizeChanged (void* context, int32_t width, int32_t height)
{
    auto& slot = *static_cast<HostSlot*> (context);
    HostEventLog::Record record;
    record.kind = HostEventLog::Kind::windowSize;
    record.slot = slot.settings.number;
    record.b = width;
    record.c = height;
    slot.log.Append (record);
}

} // namespace vexel_host

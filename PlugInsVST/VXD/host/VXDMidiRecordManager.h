#pragma once

#include "controller/VXDMidiOutputSelectorListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
class VXDSoftwareKernel;

/** Writes the engine's notes to the host's MIDI output and the chosen MIDI
    output, and records them for undo.

    Only the binding and the calls the block makes are here so far: the
    engine queues no notes yet, so nothing is written. */
class VXDMidiRecordManager : public VXDMidiOutputSelectorListener
{
public:
    VXDMidiRecordManager() = default;

    void Bind (VXDAudioProcessor* processor, VXDSoftwareKernel* kernel) noexcept
    {
        owner = processor;
        engine = kernel;
    }

    void OutputSelected (MidiOutputPort* output) override { selectedOutput = output; }

    // Audio thread.
    void TransportChanged (int change) noexcept { lastTransportChange = change; }
    /** The engine's queued notes into the host's MIDI buffer, timed from the
        sub-block counter and the leftover count the block started with. */
    void WriteQueuedNotes (juce::MidiBuffer&, int64_t, int) noexcept {}
    void PolyphonicAftertouch (int note, int pressure) noexcept
    {
        lastAftertouchNote = note;
        lastAftertouchPressure = pressure;
    }
    /** A pad, bank or pattern press or release for the MIDI output (the
        control events check "Send Midi from Pads" first). */
    void PadEvent (int status, int data1, int data2) noexcept
    {
        ++padEventCount;
        lastPadEvent = (status & 0xff) | (data1 & 0xff) << 8 | (data2 & 0xff) << 16;
    }

    int GetLastTransportChange() const noexcept { return lastTransportChange; }
    int GetLastAftertouchNote() const noexcept { return lastAftertouchNote; }
    int GetPadEventCount() const noexcept { return padEventCount; }
    /** status | data1 << 8 | data2 << 16 of the last pad event. */
    int GetLastPadEvent() const noexcept { return lastPadEvent; }

private:
    VXDAudioProcessor* owner = nullptr;
    VXDSoftwareKernel* engine = nullptr;
    MidiOutputPort* selectedOutput = nullptr;
    int lastTransportChange = 0;
    int lastAftertouchNote = -1;
    int lastAftertouchPressure = 0;
    int padEventCount = 0;
    int lastPadEvent = 0;
};

} // namespace NORVELL_VEXEL

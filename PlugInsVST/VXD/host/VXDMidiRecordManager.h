#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "controller/VXDMidiOutputSelectorListener.h"
#include "VXD/kernel/SequencerNoteListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;
class VXDSoftwareKernel;

/** Collects the notes the engine plays and the pad events the controller
    sends, and writes them into the host's MIDI output at the frame of the
    sub-block during which they were queued.

    Entries are pairs (time stamp, status | data1 << 8 | data2 << 16) in one
    ring of 256 words; a pair goes in whole or not at all. Everything but the
    output selection runs on the audio thread, so the ring takes no lock.
    Events are recorded and written only in the synchronisation modes that
    follow a host (3 and 4). */
class VXDMidiRecordManager : public VXDMidiOutputSelectorListener,
                             public SequencerNoteListener
{
public:
    static constexpr int ringWords = 256;
    static constexpr uint32_t ringMask = ringWords - 1;
    static constexpr int subBlockFrames = EngineBlock::frames;

    VXDMidiRecordManager() = default;

    void Bind (AudioProcessorInterface* processor, VXDSoftwareKernel* kernel) noexcept
    {
        owner = processor;
        engine = kernel;
    }

    /** Message thread: taken over by the audio thread at its next call. */
    void OutputSelected (MidiOutputPort* output) override { pendingOutput.store (output); }

    // Audio thread.
    /** 2 started (arms the sequencer's recording), 4 stopped (disarms); the
        time stamp of later pad events becomes the engine's sub-block counter. */
    void TransportChanged (int change) noexcept;
    /** A pad, bank or pattern press or release, or a pad's pressure (the
        control events check "Send Midi from Pads" first). */
    void PadEvent (int status, int data1, int data2) noexcept;
    void PolyphonicAftertouch (int note, int pressure) noexcept;
    void SequencerNote (int status, int data1, int data2, int64_t timeStamp) noexcept override;
    /** Empties the ring into the host's buffer of `frames` frames: note-ons
        and note-offs at (t - t0) x 32 + leftover, kept inside the block;
        other messages are dropped. `t0` and `leftover` are the sub-block
        counter and the leftover frame count read before the block rendered. */
    void WriteQueuedNotes (juce::MidiBuffer& midi, int64_t t0, int leftover, int frames) noexcept;

    bool IsArmed() const noexcept { return armed; }
    MidiOutputPort* GetSelectedOutput() const noexcept { return selectedOutput; }
    int GetQueuedWordCount() const noexcept { return (int) ((writeIndex - readIndex) & ringMask); }

    // What reached the manager, recorded or not (for tests).
    int GetLastTransportChange() const noexcept { return lastTransportChange; }
    int GetLastAftertouchNote() const noexcept { return lastAftertouchNote; }
    int GetPadEventCount() const noexcept { return padEventCount; }
    /** status | data1 << 8 | data2 << 16 of the last pad event. */
    int GetLastPadEvent() const noexcept { return lastPadEvent; }

private:
    bool FollowsHost() const noexcept;
    float Read (int id) const noexcept;
    void TakePendingOutput() noexcept;
    void Push (uint32_t timeStamp, uint32_t message) noexcept;

    AudioProcessorInterface* owner = nullptr;
    VXDSoftwareKernel* engine = nullptr;
    std::atomic<MidiOutputPort*> pendingOutput { nullptr };
    MidiOutputPort* selectedOutput = nullptr;
    bool armed = false;
    uint32_t timeStamp = 0;
    uint32_t writeIndex = 0;
    uint32_t readIndex = 0;
    uint32_t ring[ringWords] {};

    int lastTransportChange = 0;
    int lastAftertouchNote = -1;
    int padEventCount = 0;
    int lastPadEvent = 0;
};

} // namespace NORVELL_VEXEL

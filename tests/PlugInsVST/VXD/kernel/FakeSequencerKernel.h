#pragma once

#include "VXD/kernel/MidiClockOutQueue.h"
#include "VXD/kernel/SequencerKernel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
class SequencerEngine;

/** Stands in for the drum-machine kernel around a SequencerEngine: keeps every
    parameter, records internal events and parameter writes by block, passes
    clock bytes through a real clock-out queue, and performs the few kernel
    reactions the sequencer relies on (transport, next pattern, song mode and
    song position). Recording never allocates once constructed. */
class FakeSequencerKernel : public SequencerKernel
{
public:
    struct Event
    {
        int block;
        uint32_t word;
        float value;

        uint8_t Kind() const { return (uint8_t) (word & 0xFF); }
        uint8_t Status() const { return (uint8_t) ((word >> 8) & 0xFF); }
        uint8_t Note() const { return (uint8_t) ((word >> 16) & 0xFF); }
        uint8_t Velocity() const { return (uint8_t) (word >> 24); }
        int ParameterId() const { return (int) ((word >> 8) & 0xFFFF); }
        bool IsNoteOn() const { return Kind() == sequencerNoteEvent && Status() == 0x90; }
        bool IsNoteOff() const { return Kind() == sequencerNoteEvent && Status() == 0x80; }
    };

    struct Write
    {
        int block;
        int id;
        float value;
    };

    struct ClockByte
    {
        int block;
        uint8_t byte;
    };

    FakeSequencerKernel();

    void Attach (SequencerEngine* sequencer) { engine = sequencer; }

    // SequencerKernel
    void PostInternalEvent (uint32_t word, float value) noexcept override;
    void SetParameter (int id, float value) noexcept override;
    float GetParameter (int id) const noexcept override;
    float GetMidiClockTempo() const noexcept override { return midiClockTempo; }
    float GetShuffleAmount() const noexcept override { return shuffleAmount; }
    bool SendClockByte (uint8_t realTimeByte) noexcept override;

    /** A parameter value set from outside (the store, the GUI), without reactions. */
    void Preset (int id, float value) { parameters[(size_t) id] = value; }
    /** Takes the queued clock bytes into `clockBytes`, stamped with the current block. */
    void DrainClockQueue();

    std::vector<Event> NoteOns (int track = -1) const;
    std::vector<Event> NoteOffs (int track = -1) const;
    std::vector<Write> WritesOf (int id) const;

    int block = 0;
    float midiClockTempo = 120.0f;
    float shuffleAmount = 0.0f;
    bool reactions = true;
    std::vector<Event> events;
    std::vector<Write> writes;
    std::vector<ClockByte> clockBytes;
    MidiClockOutQueue clockQueue;

private:
    std::array<float, ParameterIds::count> parameters {};
    SequencerEngine* engine = nullptr;
};
} // namespace NORVELL_VEXEL

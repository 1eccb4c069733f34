#pragma once

#include "VXD/parameters/ParameterId.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the sequencer needs of the drum-machine kernel that owns it. The kernel
    implements it; tests drive the sequencer with a fake. Every call is made on
    the audio thread from inside the kernel's block and must not allocate,
    lock or wait. */
class SequencerKernel
{
public:
    /** Kinds of internal events (the low byte of the event word). */
    enum InternalEventKind : uint8_t
    {
        setParameterEvent = 12,   // bits 8-23 parameter id, the value is the new value
        extendedCommandEvent = 83,
        playNoteEvent = 91,
        sequencerNoteEvent = 92   // bits 8-15 status, 16-23 note, 24-31 velocity
    };

    static constexpr uint32_t MakeNoteEvent (uint8_t kind, uint8_t status, uint8_t note, uint8_t velocity) noexcept
    {
        return (uint32_t) kind | ((uint32_t) status << 8) | ((uint32_t) note << 16) | ((uint32_t) velocity << 24);
    }

    static constexpr uint32_t MakeParameterEvent (ParameterId id) noexcept
    {
        return (uint32_t) setParameterEvent | (((uint32_t) id & 0xFFFFu) << 8);
    }

    virtual ~SequencerKernel() = default;

    /** The kernel's internal event path: notes, lane values and the roller act
        on the engine through it, without the command queues. */
    virtual void PostInternalEvent (uint32_t word, float value) noexcept = 0;

    /** The kernel's own parameter setter (store, GUI echo and kernel reaction),
        used for the sequencer's reports and its own corrections. */
    virtual void SetParameter (ParameterId id, float value) noexcept = 0;

    /** Current value of any parameter. */
    virtual float GetParameter (ParameterId id) const noexcept = 0;

    /** Tempo measured from the MIDI clock input, in beats per minute. */
    virtual float GetMidiClockTempo() const noexcept = 0;

    /** "ShuffleAmount" of the project's top-level settings instance, 0 to 1. */
    virtual float GetShuffleAmount() const noexcept = 0;

    /** Queues one MIDI real-time byte (0xF8, 0xFA, 0xFB, 0xFC) for the
        clock-out thread; false when it was not queued. */
    virtual bool SendClockByte (uint8_t realTimeByte) noexcept = 0;
};
} // namespace NORVELL_VEXEL

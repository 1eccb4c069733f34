#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelEventStream;

/** Turns the byte stream of queued command bodies into words of the event
    stream, one byte at a time, so that a command may be split over messages.
    Notes go straight to the note path; everything else is written to the event
    stream whole and committed, or not at all. */
class KernelCommandParser
{
public:
    static constexpr int resultComplete = 1;
    static constexpr int resultPending = 0;
    static constexpr int resultStreamFull = -1;
    static constexpr int resultNoLength = -2;
    static constexpr int resultTooLong = -3;

    static constexpr int payloadCapacity = 256;

    /** Where notes go. */
    class Sink
    {
    public:
        virtual ~Sink() = default;
        /** First refusal of every MIDI-style event (18, 91, 92); true = taken. */
        virtual bool InterceptNote (int b1, int b2, int b3, int opcode) = 0;
        /** A note-on or note-off for the tracks; false when refused. */
        virtual bool NoteToTracks (int status, int channel, int note, int velocity) = 0;
        /** The voice cost values that a note-on with costs (81) carries. */
        virtual void SetVoiceCost (int channel, uint32_t first, uint32_t second) = 0;
    };

    KernelCommandParser (KernelEventStream& stream, Sink& sink) noexcept;

    /** Feeds one byte: 1 command complete, 0 in progress (or dropped), -1 event
        stream full (the command is dropped), -2 long command without a length,
        -3 payload over 256 words (the rest of that command is skipped). */
    int ParseByte (uint8_t byte) noexcept;

    /** Forgets the command in progress. */
    void Reset() noexcept;

    /** True while no command is in progress. */
    bool IsIdle() const noexcept { return state == State::header && byteCount == 0; }

private:
    enum class State { header, explicitLength, payload, skipping };

    int AtFourthByte() noexcept;
    int AppendPayloadWord (uint32_t word) noexcept;
    int Finish() noexcept;
    void SkipRest() noexcept;

    KernelEventStream& stream;
    Sink& sink;

    State state = State::header;
    int byteCount = 0;
    int expectedTotal = 0;
    uint32_t header = 0;
    uint8_t opcode = 0;
    bool isLong = false;
    uint32_t word = 0;
    int wordBytes = 0;
    int skipRemaining = 0;
    uint32_t payload[payloadCapacity] {};
    int payloadCount = 0;
};

} // namespace NORVELL_VEXEL

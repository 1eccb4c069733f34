/*
 * Assembles commands from single bytes and routes them to the note sink or to the event stream.
 * The first four bytes form the header word, from which AtFourthByte decides whether the command
 * ends there, has a length known from the header, or gives its length in byte 5. Long commands
 * collect in payload, header first, until Finish hands them over. All progress is held in members
 * between calls, so input may stop at any byte; Reset makes the next byte an opcode again.
 */
#include "KernelCommandParser.h"

#include "KernelCommands.h"
#include "KernelEventStream.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int noteOffStatus = 8;
constexpr int noteOnStatus = 9;

bool IsMidiStyle (int number) noexcept
{
    return number == KernelOpcode::midiEvent || number == KernelOpcode::controlEvent || number == KernelOpcode::sequencerEvent;
}

// These numbers match the cases for which LongLength returns explicitLength, so the two lists have
// to change together.
bool HasExplicitLength (int number) noexcept
{
    return number == 22 || number == 70 || number == KernelOpcode::loadRecordChunk || number == KernelOpcode::replaceRecordChunk;
}
} // namespace

KernelCommandParser::KernelCommandParser (KernelEventStream& eventStream, Sink& noteSink) noexcept
    : stream (eventStream), sink (noteSink)
{
}

void KernelCommandParser::Reset() noexcept
{
    // The payload words themselves are left alone: with payloadCount at 0 they are overwritten
    // before they are read again.
    state = State::header;
    byteCount = 0;
    expectedTotal = 0;
    header = 0;
    opcode = 0;
    isLong = false;
    word = 0;
    wordBytes = 0;
    skipRemaining = 0;
    payloadCount = 0;
}

void KernelCommandParser::SkipRest() noexcept
{
    // Worked out before Reset clears both counts. A long 84 with b3 = 255 is 1028 bytes: its 257th
    // word overflows on the last byte, so nothing remains to skip.
    const int remaining = expectedTotal - byteCount;
    Reset();
    if (remaining > 0)
    {
        // The rest of an oversized command is payload, not commands: it is passed over.
        state = State::skipping;
        skipRemaining = remaining;
    }
}

int KernelCommandParser::ParseByte (uint8_t byte) noexcept
{
    switch (state)
    {
        case State::skipping:
            if (--skipRemaining <= 0)
                Reset();
            return resultPending;

        case State::header:
            ++byteCount;
            if (byteCount == 1)
            {
                opcode = (uint8_t) (byte & KernelOpcode::numberMask);
                isLong = (byte & KernelOpcode::longFlag) != 0;
                payloadCount = 0;
            }
            // Each byte enters at the top and pushes the earlier ones down, so the opcode ends up
            // in the low byte: 12 34 56 78 hex becomes 0x78563412.
            header = (header >> 8) | ((uint32_t) byte << 24);
            return byteCount < 4 ? resultPending : AtFourthByte();

        case State::explicitLength:
            ++byteCount;
            word = (word >> 8) | ((uint32_t) byte << 24);
            ++wordBytes;
            // Byte 5 counts pairs of bytes: 10 means 20 in all, 14 of them still to come. The two
            // bytes already in word stay there and begin the next payload word.
            if (byteCount == 6)
            {
                // A length that does not even cover the bytes read ends the command here.
                expectedTotal = 2 * (int) byte;
                if (expectedTotal < byteCount)
                    expectedTotal = byteCount;
                state = State::payload;
                if (byteCount == expectedTotal)
                    return Finish();
            }
            return resultPending;

        case State::payload:
            ++byteCount;
            word = (word >> 8) | ((uint32_t) byte << 24);
            if (++wordBytes == 4)
            {
                const int appended = AppendPayloadWord (word);
                word = 0;
                wordBytes = 0;
                if (appended != resultPending)
                    return appended;
            }
            return byteCount == expectedTotal ? Finish() : resultPending;
    }
    return resultPending;
}

int KernelCommandParser::AtFourthByte() noexcept
{
    const int b1 = (int) ((header >> 8) & 0xff);
    const int b2 = (int) ((header >> 16) & 0xff);
    const int b3 = (int) ((header >> 24) & 0xff);

    if (isLong)
    {
        payload[payloadCount++] = header;
        const int length = CommandFraming::LongLength (opcode, (uint8_t) b1, (uint8_t) b2, (uint8_t) b3);
        if (length == CommandFraming::notAllowed)
        {
            Reset();
            return resultNoLength;
        }
        expectedTotal = length;
    }
    else
    {
        expectedTotal = CommandFraming::shortLength;
        if (IsMidiStyle (opcode))
        {
            // A note taken here is reported as 0 although the parser is idle again.
            if (sink.InterceptNote (b1, b2, b3, opcode))
            {
                Reset();
                return resultPending;
            }
            // A b1 of 0x93 is status 9 on channel 3. Notes end here even when the sink refuses
            // them; other statuses go on to the stream.
            const int status = b1 >> 4;
            if (status == noteOffStatus || status == noteOnStatus)
            {
                const bool taken = sink.NoteToTracks (status, b1 & 0x0f, b2, b3);
                Reset();
                return taken ? resultComplete : resultPending;
            }
        }
        if (stream.WriteWord (header) < 0)
        {
            stream.Rollback();
            Reset();
            return resultStreamFull;
        }
        stream.Commit();
    }

    // Has to come before the size checks: in the long form expectedTotal is still -2 here and
    // would be dropped as too short.
    if (HasExplicitLength (opcode))
    {
        state = State::explicitLength;
        word = 0;
        wordBytes = 0;
        return resultPending;
    }
    if (expectedTotal == CommandFraming::shortLength)
    {
        Reset();
        return resultComplete;
    }
    if (expectedTotal < CommandFraming::shortLength)
    {
        // A long command whose own length field is shorter than its header.
        Reset();
        return resultPending;
    }
    state = State::payload;
    word = 0;
    wordBytes = 0;
    return resultPending;
}

int KernelCommandParser::AppendPayloadWord (uint32_t value) noexcept
{
    if (payloadCount == payloadCapacity)
    {
        SkipRest();
        return resultTooLong;
    }
    payload[payloadCount++] = value;
    return resultPending;
}

int KernelCommandParser::Finish() noexcept
{
    if (wordBytes > 0)
    {
        // The bytes of an unfinished word sit at its top, so they are shifted down and zeros fill
        // the rest. A 6-byte command leaves two bytes, hence a shift by 16.
        const int appended = AppendPayloadWord (word >> (8 * (4 - wordBytes)));
        wordBytes = 0;
        if (appended != resultPending)
            return appended;
    }

    if (opcode == KernelOpcode::noteOnWithCost)
    {
        const int b1 = (int) ((header >> 8) & 0xff);
        const int channel = b1 & 0x0f;
        const bool taken = sink.NoteToTracks (noteOnStatus, channel, (int) ((header >> 16) & 0xff), (int) ((header >> 24) & 0xff));
        // The second payload word holds two 16-bit costs in units of 256: 0x00020001 gives 256 and
        // 512. They are passed on only for a note that was taken.
        if (taken && payloadCount >= 2)
            sink.SetVoiceCost (channel, (payload[1] & 0xffffu) * 256u, (payload[1] >> 16) * 256u);
        Reset();
        return resultComplete;
    }

    // A refused Write stores nothing, so there is nothing to roll back.
    if (stream.Write (payload, payloadCount) < 0)
    {
        Reset();
        return resultStreamFull;
    }
    stream.Commit();
    Reset();
    return resultComplete;
}

} // namespace NORVELL_VEXEL

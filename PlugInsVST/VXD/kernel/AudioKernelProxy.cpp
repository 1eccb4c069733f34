/*
 * Turns each call into a fixed-size message record and pushes it into one of three rings. Word 0
 * of a record holds the byte length of what follows it, word 1 the header with the opcode in its
 * low byte, and the payload starts after that. Queue A and queue C builders push straight into
 * their ring, while every queue B builder goes through PushB, where a sink can take the ring's
 * place. Arguments that do not fit the record are refused before anything is pushed. Apart from
 * SendSampleData, a builder's result is that of its push, so callers can tell when a command was
 * not taken.
 */
#include "AudioKernelProxy.h"

#include "KernelCommands.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Marks the track byte of the hold and release commands: track 3 travels as 0x83.
constexpr uint32_t trackFlag = 0x80;

/** Numbers whose low byte the stream parser would frame as something other
    than a short command when they follow a short 34. */
bool NeedsLongModuleInstance (int number)
{
    // The two tests are independent: 200 goes long because of its size, 22 because it stands in
    // the list below.
    if (number >= 128)
        return true;
    switch (number)
    {
        case KernelOpcode::midiEvent: case 22: case 70:
        case KernelOpcode::loadRecordChunk: case KernelOpcode::replaceRecordChunk:
        case KernelOpcode::controlEvent: case KernelOpcode::sequencerEvent:
            return true;
        default:
            return false;
    }
}
} // namespace

AudioKernelProxy::AudioKernelProxy (int queueASlots, int queueBSlots, int queueCSlots)
    : queueA (queueASlots), queueB (queueBSlots), queueC (queueCSlots)
{
}

bool AudioKernelProxy::PushShort (KernelMessageQueue& queue, uint8_t opcode, int b1, int b2, int b3)
{
    return PushTo (queue, KernelMessage::MakeShort (opcode, (uint32_t) b1, (uint32_t) b2, (uint32_t) b3));
}

bool AudioKernelProxy::PushBytes (KernelMessageQueue& queue, uint32_t header, int byteCount, const void* bytes)
{
    KernelMessage message;
    // A payload the record cannot hold is refused here, so a cut-off command is never queued.
    if (! message.SetPayloadBytes (bytes, byteCount))
        return false;
    // The length counts the header's 4 bytes but not this word itself: 12 payload bytes give 16.
    message.words[0] = (uint32_t) byteCount + 4;
    message.words[KernelMessage::headerWord] = header;
    return PushTo (queue, message);
}

bool AudioKernelProxy::PushB (const KernelMessage& message)
{
    // The acquire pairs with the release in SetQueueBSink, so a sink seen here is also seen fully
    // set up. With a sink the result is the sink's answer; without one it is false when the ring
    // refuses the record.
    QueueBSink* sink = queueBSink.load (std::memory_order_acquire);
    return sink != nullptr ? sink->Push (message) : PushTo (queueB, message);
}

bool AudioKernelProxy::PushShortB (uint8_t opcode, int b1, int b2, int b3)
{
    return PushB (KernelMessage::MakeShort (opcode, (uint32_t) b1, (uint32_t) b2, (uint32_t) b3));
}

bool AudioKernelProxy::SendMidiEvent (int status, int data1, int data2)
{
    return PushShort (queueA, KernelOpcode::midiEvent, status, data1, data2);
}

bool AudioKernelProxy::SendControlEvent91 (int a, int b, int c)
{
    return PushShort (queueA, KernelOpcode::controlEvent, a, b, c);
}

bool AudioKernelProxy::SendControlEvent92 (int a, int b, int c)
{
    return PushShort (queueA, KernelOpcode::sequencerEvent, a, b, c);
}

bool AudioKernelProxy::PostAudioCommand (uint32_t header, int byteCount, const void* bytes)
{
    // The header is passed on as it stands, so the caller must already have put the opcode in its
    // low byte, in the long form where the command needs it.
    return PushBytes (queueA, header, byteCount, bytes);
}

bool AudioKernelProxy::SendGuiControlEvent91 (int a, int b, int c)
{
    return PushShortB (KernelOpcode::controlEvent, a, b, c);
}

bool AudioKernelProxy::SendModuleCommand16 (int track, int connectionIndex)
{
    // The connection index goes in the third byte, where KernelBase reads it for all connection
    // commands; the second byte is not used.
    return PushShortB (KernelOpcode::connectionRemove, track, 0, connectionIndex);
}

bool AudioKernelProxy::SendModuleInstance (int track, int level, int kind, int number)
{
    // The number must fit in one byte, because the long form carries no more than that.
    if (number < 0 || number > 255)
        return false;

    KernelMessage message;
    if (NeedsLongModuleInstance (number))
    {
        // The long form counts the header and the low byte of the number word, 5 bytes in all,
        // although the whole word is filled in below.
        message.words[0] = CommandFraming::longModuleInstanceLength;
        message.words[KernelMessage::headerWord] =
            KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::moduleInstance), (uint32_t) track, (uint32_t) level, (uint32_t) kind);
    }
    else
    {
        // The short form counts the header and a full number word, 4 + 4 bytes.
        message.words[0] = 8;
        message.words[KernelMessage::headerWord] =
            KernelMessage::MakeHeader (KernelOpcode::moduleInstance, (uint32_t) track, (uint32_t) level, (uint32_t) kind);
    }
    message.words[KernelMessage::firstPayloadWord] = (uint32_t) number;
    return PushB (message);
}

bool AudioKernelProxy::SendTrackHold (int track)
{
    return PushShortB (KernelOpcode::trackHold, (int) ((uint32_t) track | trackFlag), 0, 0);
}

bool AudioKernelProxy::SendTrackRelease (int track)
{
    return PushShortB (KernelOpcode::trackRelease, (int) ((uint32_t) track | trackFlag), 0, 0);
}

bool AudioKernelProxy::SendParameter (int parameterId, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    // The id occupies header bits 8 to 23. A larger one would run into the flag bits above it.
    if (parameterId < 0 || parameterId > 0xffff)
        return false;

    // f0 to f4 end up in header bits 24 to 28. With f0 and f2 set, flags is 5 and bits 24 and 26
    // are on.
    const uint32_t flags = (f0 ? 1u : 0u) | (f1 ? 2u : 0u) | (f2 ? 4u : 0u) | (f3 ? 8u : 0u) | (f4 ? 16u : 0u);
    KernelMessage message;
    message.words[0] = 8;
    message.words[KernelMessage::headerWord] =
        KernelOpcode::Long (KernelOpcode::setParameter) | ((uint32_t) parameterId << 8) | (flags << 24);
    // Copies the bit pattern. An assignment would convert the number instead, and 0.5 would arrive
    // as 0.
    std::memcpy (&message.words[KernelMessage::firstPayloadWord], &value, sizeof (float));
    return PushB (message);
}

bool AudioKernelProxy::SendStoredParameter (int parameterId, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (parameterId < 0 || parameterId > 0xffff)
        return false;

    const uint32_t flags = (f0 ? 1u : 0u) | (f1 ? 2u : 0u) | (f2 ? 4u : 0u) | (f3 ? 8u : 0u) | (f4 ? 16u : 0u);
    KernelMessage message;
    message.words[0] = 8;
    message.words[KernelMessage::headerWord] = KernelOpcode::Long (KernelOpcode::setParameter) | ((uint32_t) parameterId << 8)
                                               | (flags << 24) | (1u << KernelOpcode::storedValueBit);
    // The value word is sent even though it carries nothing, because the kernel takes one word
    // after this header whether or not the stored-value bit is set.
    message.words[KernelMessage::firstPayloadWord] = 0;
    return PushB (message);
}

bool AudioKernelProxy::SendConnectionAmount (int track, int connectionIndex, int value)
{
    KernelMessage message;
    // Header plus two value bytes, so the low 16 bits count. KernelBase reads them back as signed:
    // -1 travels as 0xffff and arrives as -1.
    message.words[0] = 6;
    message.words[KernelMessage::headerWord] =
        KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::connectionAmount), (uint32_t) track, 0, (uint32_t) connectionIndex);
    message.words[KernelMessage::firstPayloadWord] = (uint32_t) value;
    return PushB (message);
}

bool AudioKernelProxy::SendConnectionMode (int track, int connectionIndex, int value)
{
    KernelMessage message;
    // Two value bytes as for the amount, but the kernel keeps just the lowest two bits of a mode.
    message.words[0] = 6;
    message.words[KernelMessage::headerWord] =
        KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::connectionMode), (uint32_t) track, 0, (uint32_t) connectionIndex);
    message.words[KernelMessage::firstPayloadWord] = (uint32_t) value;
    return PushB (message);
}

bool AudioKernelProxy::SendConnectionBlock (int track, int connectionIndex, const uint16_t values[8])
{
    KernelMessage message;
    // 4 header bytes and eight 16-bit values.
    message.words[0] = 20;
    message.words[KernelMessage::headerWord] =
        KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::connectionInsert), (uint32_t) track, 0, (uint32_t) connectionIndex);
    // Two values share a word, the even index in the low half: values[2] and values[3] fill the
    // second payload word. ExecuteConnectionInsert unpacks them in the same order.
    for (int k = 0; k < 4; ++k)
        message.words[KernelMessage::firstPayloadWord + k] = (uint32_t) values[2 * k] | ((uint32_t) values[2 * k + 1] << 16);
    return PushB (message);
}

int AudioKernelProxy::SendTypedValue (int track, int instance, int parameter, const uint8_t* valueBytes, int valueByteCount)
{
    // Header, the instance/parameter word, then the value bytes.
    constexpr int maxValueBytes = KernelMessage::maxPayloadBytes - 4;
    // The instance/parameter word takes 4 of the payload bytes, so the value may use what is left.
    // A length outside that range pushes nothing and returns 0.
    if (valueByteCount < 0 || valueByteCount > maxValueBytes)
        return 0;

    const uint32_t totalLength = (uint32_t) valueByteCount + 8;
    KernelMessage message;
    message.words[0] = totalLength;
    // The total length is repeated in the upper half of the header, in place of the second and
    // third argument bytes. Four value bytes give 12 in both places.
    message.words[KernelMessage::headerWord] =
        KernelOpcode::Long (KernelOpcode::typedValue) | (((uint32_t) track & 0xff) << 8) | (totalLength << 16);
    message.words[KernelMessage::firstPayloadWord] = ((uint32_t) instance & 0xffff) | ((uint32_t) parameter << 16);
    // With a count of 0 valueBytes is not touched, so it may be null then.
    if (valueByteCount > 0)
        std::memcpy (&message.words[KernelMessage::firstPayloadWord + 1], valueBytes, (size_t) valueByteCount);
    return PushB (message) ? 1 : 0;
}

bool AudioKernelProxy::SendWordList (int track, int instance, const int* indexes, int indexCapacity, const uint32_t* values)
{
    // Counting stops at the first 0, at the capacity or at four entries. Indexes {5, 9, 0} give
    // count 2, length 16 and the packed word 0x0905. An empty list is still sent, with count 0 and
    // length 8.
    int count = 0;
    while (count < maxWordListEntries && count < indexCapacity && indexes[count] != 0)
        ++count;

    KernelMessage message;
    message.words[0] = (uint32_t) (4 * count + 8);
    message.words[KernelMessage::headerWord] =
        KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::wordList), (uint32_t) track, (uint32_t) instance, (uint32_t) count);
    uint32_t packed = 0;
    for (int k = 0; k < count; ++k)
        packed |= ((uint32_t) indexes[k] & 0xff) << (8 * k);
    message.words[KernelMessage::firstPayloadWord] = packed;
    for (int k = 0; k < count; ++k)
        message.words[KernelMessage::firstPayloadWord + 1 + k] = values[k];
    return PushB (message);
}

bool AudioKernelProxy::SendSampleData (int kind, int level, int track, int number, const int16_t* data, int byteCount, bool replace)
{
    // Data is counted in 16-bit words, so an odd last byte is dropped. A count of zero or less
    // sends no chunk and still returns true.
    const int totalWords = byteCount > 0 ? byteCount / 2 : 0;
    // The limit is 128 * 256 = 32768 words; beyond it the chunk index would no longer fit in its
    // byte.
    if (totalWords > sampleDataChunkWords * maxSampleDataChunks)
        return false;

    const uint8_t opcode = KernelOpcode::Long (replace ? KernelOpcode::replaceRecordChunk : KernelOpcode::loadRecordChunk);
    const uint32_t header = KernelMessage::MakeHeader (opcode, (uint32_t) track, (uint32_t) level, (uint32_t) kind);

    // 300 words go out as chunks of 128, 128 and 44 with lengths 264, 264 and 96, and the third is
    // marked as last.
    for (int chunk = 0, first = 0; first < totalWords; ++chunk, first += sampleDataChunkWords)
    {
        const int words = totalWords - first < sampleDataChunkWords ? totalWords - first : sampleDataChunkWords;
        const bool last = first + words == totalWords;

        KernelMessage message;
        message.words[0] = (uint32_t) (2 * words + 8);
        message.words[KernelMessage::headerWord] = header;
        // Each chunk starts with its own descriptor: number, words + 4, last flag and chunk index,
        // one byte each. A full chunk gives 132, which still fits.
        message.words[KernelMessage::firstPayloadWord] =
            KernelMessage::MakeHeader ((uint32_t) number, (uint32_t) (words + 4), last ? 1u : 0u, (uint32_t) chunk);
        std::memcpy (&message.words[KernelMessage::firstPayloadWord + 1], data + first, (size_t) words * 2);
        PushB (message); // a refused chunk is lost; the record arrives incomplete
    }
    return true;
}

bool AudioKernelProxy::PostPreparedCommand (const KernelMessage& message)
{
    // The caller has filled in the length and header, but the message still passes through PushB
    // and so keeps its order among the other queue B commands.
    return PushB (message);
}

bool AudioKernelProxy::PostEvent (uint32_t eventId, int byteCount, const void* bytes)
{
    // The event id fills the whole header word, unlike the short events below, which share it with
    // three argument bytes.
    return PushBytes (queueC, eventId, byteCount, bytes);
}

bool AudioKernelProxy::PostGuiMidiEvent (int status, int data1, int data2)
{
    return PushShort (queueC, (uint8_t) KernelEvent::guiMidi, status, data1, data2);
}

bool AudioKernelProxy::PostControllerAction (int a, int b, int c)
{
    return PushShort (queueC, (uint8_t) KernelEvent::controllerAction, a, b, c);
}

bool AudioKernelProxy::PostStagedMessage (const KernelMessage& message)
{
    return PushTo (queueC, message);
}

} // namespace NORVELL_VEXEL

/*
 * Sends commands through a proxy, takes them off the receiving end of its three queues and checks
 * the bytes they were packed into. In a popped message word 0 is the length in bytes, word 1 the
 * header with the opcode in its lowest byte, and the payload starts at word 2. The length counts
 * the header but not itself, so a bare command has length 4. Audio commands, GUI commands and GUI
 * messages wait apart, and a test has to pop from the queue its sender feeds. The last test needs
 * no proxy: it checks the lengths worked out from the header bytes of long commands.
 */
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
// Googletest builds a new fixture for each test, so no test finds messages another one left
// behind.
class AudioKernelProxyTest : public ::testing::Test
{
protected:
    // The sizes bound how many messages may wait. No case here leaves more than four unpopped, so
    // 16 never refuses one.
    AudioKernelProxy proxy { 16, 16, 16 };

    // Pops GUI commands in sending order until the queue is empty. An empty result after a refused
    // send therefore shows that nothing was queued.
    std::vector<KernelMessage> DrainB()
    {
        std::vector<KernelMessage> messages;
        KernelMessage message;
        while (proxy.PopGuiCommand (message))
            messages.push_back (message);
        return messages;
    }

    // Takes the pop method as a member pointer, so one helper serves all three queues. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value; on an empty queue
    // the test is marked failed but runs on.
    KernelMessage PopOne (bool (AudioKernelProxy::*pop) (KernelMessage&))
    {
        KernelMessage message;
        EXPECT_TRUE ((proxy.*pop) (message));
        return message;
    }
};
} // namespace

TEST_F (AudioKernelProxyTest, ShortCommandsGoToTheirQueuesWithAFourByteBody)
{
    struct Case
    {
        const char* name;
        bool (AudioKernelProxy::*send) (int, int, int);
        bool (AudioKernelProxy::*pop) (KernelMessage&);
        uint8_t opcode;
    };
    // Opcodes 18 and 91 appear twice with different queues: the opcode alone does not say where a
    // command goes, the sender does.
    const Case cases[] = {
        { "midi", &AudioKernelProxy::SendMidiEvent, &AudioKernelProxy::PopAudioCommand, 18 },
        { "control 91", &AudioKernelProxy::SendControlEvent91, &AudioKernelProxy::PopAudioCommand, 91 },
        { "control 92", &AudioKernelProxy::SendControlEvent92, &AudioKernelProxy::PopAudioCommand, 92 },
        { "gui control 91", &AudioKernelProxy::SendGuiControlEvent91, &AudioKernelProxy::PopGuiCommand, 91 },
        { "gui midi", &AudioKernelProxy::PostGuiMidiEvent, &AudioKernelProxy::PopGuiMessage, 18 },
        { "controller action", &AudioKernelProxy::PostControllerAction, &AudioKernelProxy::PopGuiMessage, 83 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE ((proxy.*c.send) (0x93, 61, 127)) << c.name;
        const auto message = PopOne (c.pop);
        EXPECT_EQ (message.words[0], 4u) << c.name;
        EXPECT_EQ (message.words[1], KernelMessage::MakeHeader (c.opcode, 0x93, 61, 127)) << c.name;
    }
}

TEST_F (AudioKernelProxyTest, TrackHoldAndReleaseSetTheTrackFlag)
{
    // The byte after the opcode is the track number with 0x80 set: track 7 gives 0x80 + 7 = 0x87,
    // and track 0 gives 0x80.
    ASSERT_TRUE (proxy.SendTrackHold (0));
    ASSERT_TRUE (proxy.SendTrackRelease (7));
    const auto messages = DrainB();
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[0].words[1], KernelMessage::MakeHeader (33, 0x80, 0, 0));
    EXPECT_EQ (messages[1].words[1], KernelMessage::MakeHeader (35, 0x87, 0, 0));
}

TEST_F (AudioKernelProxyTest, ParameterCarriesIdFlagsAndFloat)
{
    ASSERT_TRUE (proxy.SendParameter (P::selectedDrumVolume, 0.75f, true, false, true, false, true));
    const auto message = PopOne (&AudioKernelProxy::PopGuiCommand);
    EXPECT_EQ (message.words[0], 8u);
    EXPECT_EQ (message.GetOpcode(), 0x8C);
    // The id fills bits 8 to 23, which limits it to 0 to 65535; that is why 65536 and -1 are
    // refused below.
    EXPECT_EQ ((message.words[1] >> 8) & 0xffff, (uint32_t) P::selectedDrumVolume);
    // The five flags sit in bits 24 to 28, above the id.
    EXPECT_EQ ((message.words[1] >> 24) & 0x1f, 0b10101u);
    float value;
    std::memcpy (&value, &message.words[2], sizeof value);
    EXPECT_EQ (value, 0.75f);

    EXPECT_FALSE (proxy.SendParameter (65536, 0.5f, false, false, false, false, false));
    EXPECT_FALSE (proxy.SendParameter (-1, 0.5f, false, false, false, false, false));
    EXPECT_TRUE (DrainB().empty());

    // The stored-value form: the same command with its own bit, no value of its own.
    ASSERT_TRUE (proxy.SendStoredParameter (57, true, false, false, false, true));
    // Kept apart from the first message, because the check on the plain value below still reads
    // that one. The stored-value bit lies outside the five flag bits, so they read back unchanged.
    const auto stored = PopOne (&AudioKernelProxy::PopGuiCommand);
    EXPECT_EQ (stored.words[0], 8u);
    EXPECT_EQ (stored.GetOpcode(), 0x8C);
    EXPECT_EQ ((stored.words[1] >> 8) & 0xffff, 57u);
    EXPECT_EQ ((stored.words[1] >> 24) & 0x1f, 0b10001u);
    EXPECT_EQ ((stored.words[1] >> KernelOpcode::storedValueBit) & 1u, 1u);
    EXPECT_EQ ((message.words[1] >> KernelOpcode::storedValueBit) & 1u, 0u) << "a plain value never carries it";
    EXPECT_FALSE (proxy.SendStoredParameter (65536, true, false, false, false, false));
    EXPECT_TRUE (DrainB().empty());
}

TEST_F (AudioKernelProxyTest, ConnectionCommands)
{
    const uint16_t values[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_TRUE (proxy.SendConnectionAmount (3, 12, 0x12345));
    ASSERT_TRUE (proxy.SendConnectionMode (3, 12, 2));
    ASSERT_TRUE (proxy.SendConnectionBlock (16, 79, values));
    ASSERT_TRUE (proxy.SendModuleCommand16 (16, 79));
    const auto messages = DrainB();
    ASSERT_EQ (messages.size(), 4u);

    // Four header bytes and a 16-bit amount make 6. The amount is cut to its low half, 0x12345 to
    // 0x2345, and the upper half of word 2 is masked off because it lies past the message's
    // length.
    EXPECT_EQ (messages[0].words[0], 6u);
    EXPECT_EQ (messages[0].words[1], KernelMessage::MakeHeader (0x8D, 3, 0, 12));
    EXPECT_EQ (messages[0].words[2] & 0xffff, 0x2345u);
    EXPECT_EQ (messages[1].words[1], KernelMessage::MakeHeader (0xAC, 3, 0, 12));

    // Eight 16-bit values take 16 bytes, 20 with the header. They are packed two to a word with
    // the earlier one in the low half, so 1 and 2 become 0x00020001.
    EXPECT_EQ (messages[2].words[0], 20u);
    EXPECT_EQ (messages[2].words[1], KernelMessage::MakeHeader (0x8F, 16, 0, 79));
    EXPECT_EQ (messages[2].words[2], 0x00020001u);
    EXPECT_EQ (messages[2].words[5], 0x00080007u);

    EXPECT_EQ (messages[3].words[0], 4u);
    EXPECT_EQ (messages[3].words[1], KernelMessage::MakeHeader (16, 16, 0, 79));
}

TEST_F (AudioKernelProxyTest, ModuleInstanceUsesTheShortFormWhereTheParserCanFrameIt)
{
    struct Case { int number; bool longForm; };
    // Both forms are tried on either side of the choice: most small numbers go short, but certain
    // ones such as 18 and 91, and those from 128 up, need the long form, which is opcode 34 with
    // 0x80 added, 0xA2.
    const Case cases[] = { { 5, false }, { 0, false }, { 127, false }, { 18, true }, { 22, true }, { 70, true },
                           { 71, true }, { 72, true }, { 91, true }, { 92, true }, { 128, true }, { 255, true } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (proxy.SendModuleInstance (2, 1, 9, c.number)) << c.number;
        const auto message = PopOne (&AudioKernelProxy::PopGuiCommand);
        EXPECT_EQ (message.words[0], c.longForm ? 5u : 8u) << c.number;
        EXPECT_EQ (message.GetOpcode(), c.longForm ? 0xA2 : 34) << c.number;
        EXPECT_EQ (message.GetB1(), 2);
        EXPECT_EQ (message.GetB2(), 1);
        EXPECT_EQ (message.GetB3(), 9);
        // The body starts at the header, so byte 4 is the first one after it in both forms. The
        // long form ends there, at 5 bytes; the short form fills the word, at 8.
        EXPECT_EQ (message.GetBodyBytes()[4], (uint8_t) c.number) << c.number;
    }
    // The number travels in one byte, so 256 does not fit.
    EXPECT_FALSE (proxy.SendModuleInstance (2, 1, 9, 256));
}

TEST_F (AudioKernelProxyTest, WordListStopsAtTheFirstZeroIndex)
{
    struct Case { std::vector<int> indexes; int expectedCount; uint32_t packed; };
    // The count is the number of indexes before the first zero, or the whole list if it has none.
    // Indexes are packed a byte each from the low end, so 5, 9 gives 0x0905. A leading zero still
    // sends a message, with count 0.
    const Case cases[] = {
        { { 5, 9, 0, 7 }, 2, 0x0905u },
        { { 1, 2, 3, 4 }, 4, 0x04030201u },
        { { 0, 2, 3, 4 }, 0, 0u },
        { { 6, 7 }, 2, 0x0706u },
    };
    const uint32_t values[4] = { 100, 200, 300, 400 };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (proxy.SendWordList (4, 40, c.indexes.data(), (int) c.indexes.size(), values));
        const auto message = PopOne (&AudioKernelProxy::PopGuiCommand);
        // Header and index word take 8 bytes and each value 4, so two indexes give 16.
        EXPECT_EQ (message.words[0], (uint32_t) (4 * c.expectedCount + 8));
        EXPECT_EQ (message.words[1], KernelMessage::MakeHeader (0xD4, 4, 40, (uint32_t) c.expectedCount));
        EXPECT_EQ (message.words[2], c.packed);
        for (int k = 0; k < c.expectedCount; ++k)
            EXPECT_EQ (message.words[3 + k], values[k]);
    }
}

TEST_F (AudioKernelProxyTest, TypedValueCarriesItsLengthInTheHeader)
{
    const uint8_t value[4] = { 1, 2, 3, 4 };
    EXPECT_EQ (proxy.SendTypedValue (0, 1160, 7, value, 4), 1);
    const auto message = PopOne (&AudioKernelProxy::PopGuiCommand);
    // Header, id word and four value bytes make 12. The same 12 is repeated in the header's upper
    // half, where the framing of command 94 (0xDE without 0x80) looks for it.
    EXPECT_EQ (message.words[0], 12u);
    EXPECT_EQ (message.GetOpcode(), 0xDE);
    EXPECT_EQ (message.GetB1(), 0);
    EXPECT_EQ (message.words[1] >> 16, 12u);
    EXPECT_EQ (message.words[2], 1160u | (7u << 16));
    EXPECT_EQ (message.words[3], 0x04030201u);
}

TEST_F (AudioKernelProxyTest, SampleDataGoesOutInChunksOf128Words)
{
    struct Case { int words; std::vector<uint32_t> chunkWords; };
    const Case cases[] = {
        { 300, { 128, 128, 44 } },
        { 128, { 128 } },
        { 1, { 1 } },
        { 0, {} },
    };
    for (const auto& c : cases)
    {
        std::vector<int16_t> record ((size_t) c.words);
        // Numbering the samples from 1 lets a chunk's first sample show where it was cut: the
        // second chunk must start with 129, the third with 257.
        for (int i = 0; i < c.words; ++i)
            record[(size_t) i] = (int16_t) (i + 1);
        ASSERT_TRUE (proxy.SendSampleData (9, 1, 3, 2, record.data(), c.words * 2, false));
        const auto messages = DrainB();
        ASSERT_EQ (messages.size(), c.chunkWords.size()) << c.words << " words";

        int first = 0;
        for (size_t chunk = 0; chunk < messages.size(); ++chunk)
        {
            const auto& m = messages[chunk];
            const uint32_t words = c.chunkWords[chunk];
            const bool last = chunk + 1 == messages.size();
            // Two header words and two bytes a sample: a full chunk is 264 bytes, the last 44
            // samples of 300 make 96.
            EXPECT_EQ (m.words[0], 2 * words + 8);
            EXPECT_EQ (m.words[1], KernelMessage::MakeHeader (0xC7, 3, 1, 9));
            // The second word holds the sample count plus 4, a mark on the last chunk alone, and
            // the chunk's index from 0. An empty record sends no chunk, so no last mark either,
            // yet the send succeeds.
            EXPECT_EQ (m.words[2], KernelMessage::MakeHeader (2, words + 4, last ? 1 : 0, (uint32_t) chunk));
            int16_t firstWord;
            std::memcpy (&firstWord, &m.words[3], 2);
            EXPECT_EQ (firstWord, first + 1);
            first += (int) words;
        }
    }

    const int16_t one[1] = { 5 };
    ASSERT_TRUE (proxy.SendSampleData (50, 0, 3, 0, one, 2, true));
    EXPECT_EQ (PopOne (&AudioKernelProxy::PopGuiCommand).GetOpcode(), 0xC8);
}

TEST_F (AudioKernelProxyTest, SampleDataReportsSuccessWhenTheQueueRefusesChunks)
{
    AudioKernelProxy small (2, 2, 2);
    std::vector<int16_t> record (128 * 3, 1);
    // Three chunks meet a queue with room for two. A true result does not tell the caller that all
    // of them arrived.
    EXPECT_TRUE (small.SendSampleData (9, 1, 3, 2, record.data(), (int) record.size() * 2, false));
    KernelMessage message;
    int arrived = 0;
    while (small.PopGuiCommand (message))
        ++arrived;
    EXPECT_EQ (arrived, 2);
}

TEST_F (AudioKernelProxyTest, BytePayloadCommandsAndEvents)
{
    const uint8_t text[6] = { 'h', 'e', 'l', 'l', 'o', 0 };
    ASSERT_TRUE (proxy.PostEvent (KernelEvent::ControllerEventId (KernelEvent::screenText), 6, text));
    auto message = PopOne (&AudioKernelProxy::PopGuiMessage);
    EXPECT_EQ (message.words[0], 10u);
    EXPECT_EQ (message.words[1], 83u + 256u * 3u);
    EXPECT_EQ (std::memcmp (&message.words[2], text, 6), 0);

    ASSERT_TRUE (proxy.PostAudioCommand (0x12345683u, 0, nullptr));
    message = PopOne (&AudioKernelProxy::PopAudioCommand);
    EXPECT_EQ (message.words[0], 4u);
    EXPECT_EQ (message.words[1], 0x12345683u);

    // 260 payload bytes are the most a command takes; with the header that is 264, as long as a
    // full sample chunk.
    std::vector<uint8_t> tooLong (261, 1);
    EXPECT_FALSE (proxy.PostAudioCommand (83, 261, tooLong.data()));
    EXPECT_TRUE (proxy.PostAudioCommand (83, 260, tooLong.data()));
}

TEST (CommandFraming, LongCommandLengths)
{
    struct Case { uint8_t number, b1, b2, b3; int length; };
    // Some lengths are fixed by the number, others come from header bytes: 94 reads b2 and b3 low
    // byte first, 0x10 and 0x01 giving 0x110, and 84 counts its values in b3, 8 + 4 * 3 = 20. For
    // explicitLength and notAllowed the header yields no length.
    const Case cases[] = {
        { 12, 0, 0, 0, 8 }, { 36, 0, 0, 0, 8 }, { 81, 0, 0, 0, 8 },
        { 13, 0, 0, 0, 6 }, { 14, 0, 0, 0, 6 }, { 44, 0, 0, 0, 6 }, { 69, 0, 0, 0, 6 },
        { 15, 0, 0, 0, 20 }, { 17, 0, 0, 0, 20 },
        { 23, 3, 0, 0, 52 },
        { 34, 0, 0, 0, 5 },
        { 46, 0, 0, 0, 88 }, { 47, 0, 0, 0, 88 }, { 48, 0, 0, 0, 88 },
        { 83, 0, 12, 0, 12 }, { 94, 0, 0x10, 0x01, 0x110 },
        { 84, 0, 0, 3, 20 },
        { 22, 0, 0, 0, CommandFraming::explicitLength }, { 71, 0, 0, 0, CommandFraming::explicitLength },
        { 1, 0, 0, 0, CommandFraming::notAllowed }, { 127, 0, 0, 0, CommandFraming::notAllowed },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CommandFraming::LongLength ((uint8_t) (c.number | 0x80), c.b1, c.b2, c.b3), c.length) << (int) c.number;
}

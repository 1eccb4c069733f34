/*
 * Checks the fixed-size record queue on a single thread: capacity, order, and what a refused push
 * or an empty pop leaves behind. Most tests use a small queue of four-word records whose marker is
 * 0xFFFFFFFF. The last two use the kernel's own queues, directly or through the proxy. A record
 * that contains the marker value is refused, whichever word holds it.
 */
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <array>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
using ClockQueue = MessageQueueT<4, 0xFFFFFFFFu>;

// Four consecutive numbers, so callers that step first by 4 get records without a common word.
std::array<uint32_t, 4> Record (uint32_t first)
{
    return { first, first + 1, first + 2, first + 3 };
}
} // namespace

TEST (MessageQueueT, EverySlotOfTheRingCanBeUsed)
{
    for (int slots : { 1, 2, 16, 64 })
    {
        ClockQueue queue (slots);
        // Fills the ring to the last slot; unlike the event stream, no place has to stay free.
        for (int i = 0; i < slots; ++i)
            ASSERT_TRUE (queue.Push (Record ((uint32_t) i * 4).data())) << slots << " slots, push " << i;
        EXPECT_FALSE (queue.Push (Record (1000).data())) << "the (N+1)-th push fails with " << slots << " slots";

        std::array<uint32_t, 4> out {};
        ASSERT_TRUE (queue.Pop (out.data()));
        EXPECT_EQ (out, Record (0));
        EXPECT_TRUE (queue.Push (Record (1000).data())) << "one pop frees one slot";
    }
}

TEST (MessageQueueT, PopFromEmptyRingLeavesRecordUntouched)
{
    ClockQueue queue (16);
    std::array<uint32_t, 4> out { 7, 7, 7, 7 };
    EXPECT_FALSE (queue.Pop (out.data()));
    EXPECT_EQ (out, (std::array<uint32_t, 4> { 7, 7, 7, 7 }));
    EXPECT_FALSE (queue.HasRecord());
}

TEST (MessageQueueT, RecordHoldingTheMarkerIsRefusedAndLeavesTheRingAlone)
{
    for (int markerPosition = 0; markerPosition < 4; ++markerPosition)
    {
        ClockQueue queue (4);
        auto record = Record (10);
        // Each of the four positions is tried, because a check of the first word alone would let
        // the others through.
        record[(size_t) markerPosition] = 0xFFFFFFFFu;
        EXPECT_FALSE (queue.Push (record.data())) << "marker at word " << markerPosition;
        EXPECT_FALSE (queue.HasRecord());
        EXPECT_TRUE (queue.Push (Record (10).data())) << "the refused push did not advance the ring";
    }
}

TEST (MessageQueueT, RecordsComeOutInOrderAcrossManyWraps)
{
    ClockQueue queue (3);
    uint32_t next = 0, expected = 0;
    for (int round = 0; round < 50; ++round)
    {
        // Pushes 0 to 3 records a round and then empties the ring, so the start slot keeps
        // shifting. Over 50 rounds, 73 records pass through 3 slots.
        for (int i = 0; i < round % 4; ++i)
            if (queue.Push (Record (next * 4).data()))
                ++next;
        std::array<uint32_t, 4> out {};
        while (queue.Pop (out.data()))
        {
            ASSERT_EQ (out, Record (expected * 4));
            ++expected;
        }
    }
    EXPECT_EQ (expected, next);
}

TEST (MessageQueueT, KernelQueueRefusesAFloatPayloadWithTheMarkerBits)
{
    AudioKernelProxy proxy (4, 4, 4);
    uint32_t bits = 0xFAFAFAFAu;
    float value;
    // Copies the bit pattern; a numeric conversion of 0xFAFAFAFA would give a float with other
    // bits.
    std::memcpy (&value, &bits, sizeof value);
    EXPECT_FALSE (proxy.SendParameter (P::trackMute + 5, value, false, false, false, false, false));
    // The same parameter with an ordinary value passes, so the refusal above came from the payload
    // bits.
    EXPECT_TRUE (proxy.SendParameter (P::trackMute + 5, 0.25f, false, false, false, false, false));
}

TEST (MessageQueueT, PopTakesTheRecordAndFreesTheSlot)
{
    KernelMessageQueue queue (2);
    KernelMessage message = KernelMessage::MakeShort (18, 0x90, 60, 100);
    ASSERT_TRUE (queue.Push (message.words));
    KernelMessage out;
    ASSERT_TRUE (queue.Pop (out.words));
    // Word 0 is the body length in bytes: the opcode and its three data bytes make 4.
    EXPECT_EQ (out.words[0], 4u);
    EXPECT_EQ (out.GetOpcode(), 18);
    EXPECT_EQ (out.GetB1(), 0x90);
    EXPECT_EQ (out.GetB2(), 60);
    EXPECT_EQ (out.GetB3(), 100);
    EXPECT_FALSE (queue.Pop (out.words));
}

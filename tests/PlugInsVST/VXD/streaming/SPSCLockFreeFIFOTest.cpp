/*
 * Checks the ring queue and the commands it carries, on a single thread. Items are pushed until
 * the ring refuses and popped until it is empty, comparing order, count and contents on the way.
 * The builder test then pins down the word layout that the ring test relies on when it looks into
 * popped commands.
 */
#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "VXD/streaming/WorkerThreadCommand.h"

#include <gtest/gtest.h>

using namespace StreamingService;

// The default capacity of 1152 uses 1153 slots; with one kept free, a full ring can be told from
// an empty one.
TEST (SPSCLockFreeFIFO, HoldsItsCapacityWithOneSlotAlwaysFree)
{
    auto ring = std::make_unique<SPSCLockFreeFIFO<WorkerThreadCommand>>();
    static_assert (SPSCLockFreeFIFO<WorkerThreadCommand>::slotCount == 1153);
    EXPECT_TRUE (ring->IsEmpty());
    EXPECT_EQ (ring->GetDebugId(), 0u);

    for (int i = 0; i < 1152; ++i)
        ASSERT_TRUE (ring->Push (WorkerThreadCommand::FillBlock (1, i, i + 1, 1))) << i;
    EXPECT_EQ (ring->GetCount(), 1152);
    EXPECT_FALSE (ring->Push (WorkerThreadCommand::FillBlock (1, -1, -1, 1))) << "full at 1152";

    WorkerThreadCommand out;
    for (int i = 0; i < 1152; ++i)
    {
        ASSERT_TRUE (ring->Pop (out));
        EXPECT_EQ (out.words[2], i) << "first in, first out; the refused push changed nothing";
        EXPECT_EQ (out.words[3], i + 1);
    }
    EXPECT_TRUE (ring->IsEmpty());
}

// Ten rounds of two items pass 20 values through a ring of capacity 3, so its positions must wrap
// several times. Afterwards it still takes exactly three.
TEST (SPSCLockFreeFIFO, WrapsAroundAndLeavesTheOutputAloneWhenEmpty)
{
    SPSCLockFreeFIFO<int, 3> ring;
    int out = 42;
    EXPECT_FALSE (ring.Pop (out));
    EXPECT_EQ (out, 42);

    for (int round = 0; round < 10; ++round)
    {
        EXPECT_TRUE (ring.Push (round * 10 + 1));
        EXPECT_TRUE (ring.Push (round * 10 + 2));
        EXPECT_EQ (ring.GetCount(), 2);
        ASSERT_TRUE (ring.Pop (out));
        EXPECT_EQ (out, round * 10 + 1);
        ASSERT_TRUE (ring.Pop (out));
        EXPECT_EQ (out, round * 10 + 2);
    }
    EXPECT_TRUE (ring.Push (1));
    EXPECT_TRUE (ring.Push (2));
    EXPECT_TRUE (ring.Push (3));
    EXPECT_FALSE (ring.Push (4));
}

TEST (WorkerThreadCommand, BuildersFillTheFiveWords)
{
    struct Case { WorkerThreadCommand command; int32_t words[5]; };
    // Word 0 is the command code, the arguments follow in order and unused words are 0. OpenObject
    // keeps only the low 16 bits of its second argument, so 0x12345 becomes 0x2345, while
    // OpenStream keeps 65536 * 7 + 3 whole.
    const Case cases[] = {
        { WorkerThreadCommand::OpenStream (2, 65536 * 7 + 3), { 0, 2, 65536 * 7 + 3, 0, 0 } },
        { WorkerThreadCommand::FillBlock (1, 99, 4, 1), { 1, 1, 99, 4, 1 } },
        { WorkerThreadCommand::ReleaseStream (3, 12), { 3, 3, 12, 0, 0 } },
        { WorkerThreadCommand::OpenObject (0, 0x12345), { 4, 0, 0x2345, 0, 0 } },
        { WorkerThreadCommand::ReplaceHelper (1, 575, 1151), { 5, 1, 575, 1151, 0 } },
        { WorkerThreadCommand::ReleaseObject (2, 17), { 6, 2, 17, 0, 0 } },
        { WorkerThreadCommand::UpdateRange (17, 2, 1000, 90000), { 7, 17, 2, 1000, 90000 } },
    };
    for (const auto& c : cases)
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ (c.command.words[w], c.words[w]) << "code " << c.words[0] << " word " << w;
}

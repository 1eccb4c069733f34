/*
 * Checks the rules of the integer ring from a single thread, where each result is predictable.
 * Records of a fixed size go in through Push and come out through Pop, and the third constructor
 * argument is a marker value that no record may contain. The tests cover how many records fit,
 * what a refused call leaves behind, how an explicit count is taken, and records that cross the
 * end of the ring or arrive in halves.
 */
#include "platform/lockfree/CALockFreeQueueExt.h"

#include <gtest/gtest.h>

#include <vector>

using NORVELL_VEXEL::CALockFreeQueueExt;

TEST (CALockFreeQueueExt, CapacityHoldsWholeRecordsOnly)
{
    // The expected number is capacity divided by record size, rounded down: 10 / 4 gives 2, and
    // the push after those two must fail although 2 slots are left over.
    struct Case { int32_t capacity, recordSize; int fits; };
    const Case cases[] = {
        { 128, 128, 1 },   // screen queue: one record at a time
        { 1024, 4, 256 },  // controller events
        { 36, 9, 4 },      // kernel command queue
        { 6900, 2, 3450 }, // lights
        { 10, 4, 2 },      // capacity not a multiple of the record size
    };
    for (const auto& c : cases)
    {
        CALockFreeQueueExt queue (c.capacity, c.recordSize, -1);
        std::vector<int32_t> record ((size_t) c.recordSize, 7);
        for (int i = 0; i < c.fits; ++i)
            ASSERT_TRUE (queue.Push (record.data())) << c.capacity << "/" << c.recordSize << " push " << i;
        EXPECT_FALSE (queue.Push (record.data())) << c.capacity << "/" << c.recordSize;

        std::vector<int32_t> out ((size_t) c.recordSize);
        ASSERT_TRUE (queue.Pop (out.data()));
        EXPECT_EQ (out, record);
        if (c.capacity % c.recordSize == 0)
        {
            EXPECT_TRUE (queue.Push (record.data())) << "one pop makes room for one record";
        }
    }
}

TEST (CALockFreeQueueExt, RecordWithTheMarkerIsRefusedAndTheRingUnchanged)
{
    CALockFreeQueueExt queue (16, 4, -1);
    // The marker stands third, so the two values before it must not stay behind in the ring
    // either.
    const int32_t bad[4] = { 1, 2, -1, 4 };
    EXPECT_FALSE (queue.Push (bad));
    int32_t out[4] = { 9, 9, 9, 9 };
    EXPECT_FALSE (queue.Pop (out)) << "nothing was written";
    EXPECT_EQ (out[0], 9);

    const int32_t good[4] = { 1, 2, 3, 4 };
    ASSERT_TRUE (queue.Push (good));
    ASSERT_TRUE (queue.Pop (out));
    EXPECT_EQ (std::vector<int32_t> (out, out + 4), std::vector<int32_t> (good, good + 4));
}

TEST (CALockFreeQueueExt, CountResolution)
{
    CALockFreeQueueExt queue (16, 4, -1);
    // The fifth value is a probe: a count of -1 moves four values, so the 5 stays out of the ring
    // and out[4] keeps its 0.
    const int32_t record[5] = { 1, 2, 3, 4, 5 };
    EXPECT_FALSE (queue.Push (record, 5)) << "more than the record size fails";
    EXPECT_TRUE (queue.Push (record, -1)) << "negative means the record size";

    int32_t out[5] = { 0, 0, 0, 0, 0 };
    EXPECT_FALSE (queue.Pop (out, 5));
    EXPECT_TRUE (queue.Pop (out, -1));
    EXPECT_EQ (std::vector<int32_t> (out, out + 5), (std::vector<int32_t> { 1, 2, 3, 4, 0 }));
    EXPECT_FALSE (queue.Pop (out, -1)) << "exactly one record was moved";
}

TEST (CALockFreeQueueExt, RecordWrappingTheRingEndComesOutIntact)
{
    // Each round moves on by four slots in a ring of ten. The third record starts at slot 8 and so
    // takes slots 8, 9, 0 and 1.
    CALockFreeQueueExt queue (10, 4, -1);
    int32_t out[4];
    for (int32_t round = 0; round < 20; ++round)
    {
        const int32_t record[4] = { round * 10 + 1, round * 10 + 2, round * 10 + 3, round * 10 + 4 };
        ASSERT_TRUE (queue.Push (record)) << round;
        ASSERT_TRUE (queue.Pop (out)) << round;
        EXPECT_EQ (std::vector<int32_t> (out, out + 4), std::vector<int32_t> (record, record + 4)) << "round " << round;
    }
}

TEST (CALockFreeQueueExt, HalfWrittenRecordIsNotPopped)
{
    CALockFreeQueueExt queue (8, 4, -1);
    const int32_t part[2] = { 1, 2 };
    // A count below the record size is accepted, and the two halves join into one record. Pop
    // refuses until all four values are there.
    ASSERT_TRUE (queue.Push (part, 2));
    int32_t out[4] = {};
    EXPECT_FALSE (queue.Pop (out));
    const int32_t rest[2] = { 3, 4 };
    ASSERT_TRUE (queue.Push (rest, 2));
    ASSERT_TRUE (queue.Pop (out));
    EXPECT_EQ (out[3], 4);
}

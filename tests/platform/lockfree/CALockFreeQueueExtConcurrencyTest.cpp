// One producer thread and one consumer thread hammer the integer ring; every
// record must arrive whole and in order.

#include "platform/lockfree/CALockFreeQueueExt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using NORVELL_VEXEL::CALockFreeQueueExt;

TEST (CALockFreeQueueExtConcurrency, RecordsArriveWholeAndInOrder)
{
    struct Case { int32_t capacity, recordSize; };
    // The pairs cover different pressures: 128/128 holds a single record, so the threads must take
    // turns, while 10/4 is no multiple of the record size.
    const Case cases[] = { { 1024, 4 }, { 10, 4 }, { 36, 9 }, { 128, 128 } };
    constexpr int32_t records = 20000;

    for (const auto& c : cases)
    {
        CALockFreeQueueExt queue (c.capacity, c.recordSize, -1);

        std::thread producer ([&] {
            std::vector<int32_t> record ((size_t) c.recordSize);
            for (int32_t n = 0; n < records;)
            {
                // Values depend on both record and position, so record 1 of size 4 is 7, 8, 9, 10.
                // None is negative, so none can equal the marker -1 that Push refuses.
                for (int32_t i = 0; i < c.recordSize; ++i)
                    record[(size_t) i] = n * 7 + i;
                if (queue.Push (record.data()))
                    ++n;
                else
                    std::this_thread::yield();
            }
        });

        std::vector<int32_t> out ((size_t) c.recordSize);
        // Mismatches are counted and checked after the join. A fatal assertion inside the loop
        // would return while the producer is still joinable, and destroying such a thread ends the
        // process.
        int32_t failures = 0;
        for (int32_t n = 0; n < records;)
        {
            if (! queue.Pop (out.data()))
            {
                std::this_thread::yield();
                continue;
            }
            for (int32_t i = 0; i < c.recordSize; ++i)
                if (out[(size_t) i] != n * 7 + i)
                    ++failures;
            ++n;
        }
        producer.join();
        EXPECT_EQ (failures, 0) << c.capacity << "/" << c.recordSize;
    }
}

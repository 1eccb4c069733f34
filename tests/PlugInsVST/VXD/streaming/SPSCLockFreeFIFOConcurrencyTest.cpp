// A producer thread and a consumer thread move worker commands through the
// stream server's ring; every record must arrive whole, once and in order.

#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "VXD/streaming/WorkerThreadCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace StreamingService;

namespace
{
WorkerThreadCommand Numbered (int32_t n)
{
    return WorkerThreadCommand::Make (n & 7, n, n * 3 + 1, ~n, n ^ 0x5a5a5a5a);
}

template <int Capacity>
int32_t TornOrMisordered (int32_t count)
{
    auto ring = std::make_unique<SPSCLockFreeFIFO<WorkerThreadCommand, Capacity>>();

    std::thread producer ([&] {
        for (int32_t n = 0; n < count;)
            if (ring->Push (Numbered (n)))
                ++n;
            else
                std::this_thread::yield();
    });

    int32_t wrong = 0;
    WorkerThreadCommand out;
    for (int32_t n = 0; n < count;)
    {
        if (! ring->Pop (out))
        {
            std::this_thread::yield();
            continue;
        }
        const WorkerThreadCommand expected = Numbered (n);
        for (int w = 0; w < WorkerThreadCommand::wordCount; ++w)
            if (out.words[w] != expected.words[w])
            {
                ++wrong;
                break;
            }
        ++n;
    }
    producer.join();
    EXPECT_TRUE (ring->IsEmpty());
    return wrong;
}
} // namespace

TEST (SPSCLockFreeFIFOConcurrency, CommandsArriveWholeOnceAndInOrder)
{
    EXPECT_EQ (TornOrMisordered<1> (20000), 0) << "one element: every push waits for a pop";
    EXPECT_EQ (TornOrMisordered<7> (100000), 0);
    EXPECT_EQ (TornOrMisordered<1152> (200000), 0);
}

TEST (SPSCLockFreeFIFOConcurrency, AFullRingNeverOverwritesWhatTheConsumerHasNotRead)
{
    // The consumer reads slowly in bursts; the producer keeps trying. Any
    // overwrite would show as a skipped or repeated number.
    auto ring = std::make_unique<SPSCLockFreeFIFO<int32_t, 16>>();
    constexpr int32_t count = 50000;
    std::atomic<int32_t> refused { 0 };

    std::thread producer ([&] {
        for (int32_t n = 0; n < count;)
            if (ring->Push (n))
                ++n;
            else
                refused.fetch_add (1, std::memory_order_relaxed);
    });

    int32_t expected = 0, wrong = 0, value = 0;
    while (expected < count)
    {
        if (ring->GetCount() < 16 && expected + ring->GetCount() < count)
        {
            std::this_thread::yield();
            continue; // let it fill up first
        }
        while (ring->Pop (value))
        {
            wrong += value != expected;
            ++expected;
        }
    }
    producer.join();
    EXPECT_EQ (wrong, 0);
    EXPECT_GT (refused.load(), 0) << "the ring really was full at times";
}

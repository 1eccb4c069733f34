// One producer thread and one consumer thread move kernel messages through a
// ring; every 67-word record must arrive whole and in order.

#include "VXD/kernel/AudioKernelProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace NORVELL_VEXEL;

TEST (MessageQueueTConcurrency, KernelMessagesArriveWholeAndInOrder)
{
    // With 2 slots the ring is soon full or empty, which exercises the waiting on both sides; 1024
    // slots let the threads run far apart.
    for (int slots : { 2, 16, 1024 })
    {
        KernelMessageQueue queue (slots);
        constexpr uint32_t messages = 20000;

        std::thread producer ([&] {
            KernelMessage message;
            for (uint32_t n = 0; n < messages;)
            {
                // Record n holds n * 131 to n * 131 + 66, so neighbouring records share no value
                // and a mix of two is noticed. The largest value is about 2.6 million, far from
                // overflow.
                for (int w = 0; w < KernelMessage::wordCount; ++w)
                    message.words[w] = n * 131u + (uint32_t) w;
                // n moves on only after a successful push, so a full ring makes the producer retry
                // the same record instead of losing it.
                if (queue.Push (message.words))
                    ++n;
                else
                    std::this_thread::yield();
            }
        });

        KernelMessage out;
        // Touched by the consuming thread alone, so it needs no lock.
        uint32_t torn = 0;
        for (uint32_t n = 0; n < messages;)
        {
            if (! queue.Pop (out.words))
            {
                std::this_thread::yield();
                continue;
            }
            for (int w = 0; w < KernelMessage::wordCount; ++w)
                if (out.words[w] != n * 131u + (uint32_t) w)
                    ++torn;
            ++n;
        }
        producer.join();
        EXPECT_EQ (torn, 0u) << slots << " slots";
    }
}

TEST (MessageQueueTConcurrency, ProxyQueuesCarryParametersBetweenThreads)
{
    AudioKernelProxy proxy (64, 64, 64);
    constexpr int count = 5000;

    std::thread gui ([&] {
        for (int n = 0; n < count;)
            if (proxy.SendParameter (n % 4483, (float) n, n & 1, false, false, false, false))
                ++n;
            else
                std::this_thread::yield();
    });

    KernelMessage message;
    int wrong = 0;
    for (int n = 0; n < count;)
    {
        if (! proxy.PopGuiCommand (message))
        {
            std::this_thread::yield();
            continue;
        }
        float value;
        std::memcpy (&value, &message.words[2], sizeof value);
        // The parameter id lies in bits 8 to 23 of word 1 and the value's raw bits in word 2.
        // Whole numbers below 5000 are exact as floats, so comparing with != is reliable.
        if (((message.words[1] >> 8) & 0xffff) != (uint32_t) (n % 4483) || value != (float) n)
            ++wrong;
        ++n;
    }
    gui.join();
    EXPECT_EQ (wrong, 0);
}

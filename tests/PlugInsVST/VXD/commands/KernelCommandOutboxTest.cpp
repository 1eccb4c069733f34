/*
 * Checks that commands pushed through the outbox come out of a kernel proxy complete and in order,
 * even when the ring between them is small. Each test gives the proxy a tiny queue B, overfills
 * it, then alternates popping with Flush, because popping makes room and Flush moves waiting
 * commands into it. The last test bounds the waiting list, so there some pushes are refused.
 */
#include "VXD/commands/KernelCommandOutbox.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
KernelMessage Numbered (uint32_t n)
{
    KernelMessage m;
    m.words[0] = 4;
    m.words[1] = n;
    return m;
}

// Empties the ring, which frees its slots for the next Flush, and returns word 1 of each record,
// where Numbered puts its number.
std::vector<uint32_t> Drain (AudioKernelProxy& proxy)
{
    std::vector<uint32_t> seen;
    KernelMessage m;
    while (proxy.PopGuiCommand (m))
        seen.push_back (m.words[1]);
    return seen;
}
} // namespace

TEST (KernelCommandOutbox, WhatTheRingRefusesWaitsAndGoesInLaterInOrder)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    AudioKernelProxy proxy (4, 3, 4);
    KernelCommandOutbox outbox (proxy.GetQueueB());
    for (uint32_t n = 1; n <= 8; ++n)
        ASSERT_TRUE (outbox.Push (Numbered (n)));
    // The ring takes 1 to 3, its size being the proxy's second argument, and 4 to 8 wait.
    EXPECT_EQ (outbox.GetWaitingCount(), 5);

    std::vector<uint32_t> seen = Drain (proxy);
    EXPECT_EQ (seen, (std::vector<uint32_t> { 1, 2, 3 }));
    // A new command does not overtake the waiting ones.
    ASSERT_TRUE (outbox.Push (Numbered (9)));
    EXPECT_EQ (outbox.Flush(), 3);
    // Commands in the ring count in neither term, so the sum stays below 9 until they are drained:
    // 3 + 3, then 0 + 6, then 0 + 9. Four rounds cap the loop should a command go missing.
    for (int round = 0; round < 4 && outbox.GetWaitingCount() + (int) seen.size() < 9; ++round)
    {
        const auto more = Drain (proxy);
        seen.insert (seen.end(), more.begin(), more.end());
        outbox.Flush();
    }
    const auto rest = Drain (proxy);
    seen.insert (seen.end(), rest.begin(), rest.end());
    EXPECT_EQ (seen, (std::vector<uint32_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (outbox.GetWaitingCount(), 0);

    // A record holding the ring's marker can never go in, so it is refused at once.
    KernelMessage marked = Numbered (10);
    marked.words[5] = KernelMessageQueue::emptyMarker;
    EXPECT_FALSE (outbox.Push (marked));
    EXPECT_EQ (outbox.GetWaitingCount(), 0);
}

TEST (KernelCommandOutbox, ARecordLargerThanTheRingArrivesWholeThroughTheProxy)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    struct Case
    {
        const char* what;
        bool outbox;
        size_t chunks;
    };
    // Five chunks and the release make six records. The ring alone holds two, so without the
    // outbox just the first two arrive and the release is refused.
    for (const Case& c : { Case { "through the outbox", true, 6 }, Case { "straight into the ring", false, 2 } })
    {
        SCOPED_TRACE (c.what);
        AudioKernelProxy proxy (2, 2, 2);
        KernelCommandOutbox outbox (proxy.GetQueueB());
        if (c.outbox)
            proxy.SetQueueBSink (&outbox);
        std::vector<int16_t> record (AudioKernelProxy::sampleDataChunkWords * 5, 7);
        ASSERT_TRUE (proxy.SendSampleData (9, 1, 3, 2, record.data(), (int) record.size() * 2, false));
        EXPECT_EQ (proxy.SendTrackRelease (3), c.outbox) << "the full ring refuses the release; the outbox keeps it";

        std::vector<KernelMessage> arrived;
        for (int round = 0; round < 10; ++round)
        {
            KernelMessage m;
            while (proxy.PopGuiCommand (m))
                arrived.push_back (m);
            outbox.Flush();
        }
        ASSERT_EQ (arrived.size(), c.chunks);
        if (c.outbox)
        {
            for (size_t k = 0; k + 1 < arrived.size(); ++k)
                EXPECT_EQ (arrived[k].words[2] >> 24, k) << "chunk " << k << " in order";
            EXPECT_EQ (arrived.back().words[1] & 0xffu, (uint32_t) KernelOpcode::trackRelease) << "the release last";
        }
        // The outbox is destroyed before the proxy, so it is detached first; otherwise the proxy
        // would keep a dangling pointer.
        proxy.SetQueueBSink (nullptr);
    }
}

TEST (KernelCommandOutbox, PastItsBoundACommandIsRefusedAndNothingBeforeItIsLost)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    AudioKernelProxy proxy (4, 3, 4);
    KernelCommandOutbox outbox (proxy.GetQueueB(), 2);
    int accepted = 0;
    // Three fit in the ring and two may wait, so 1 to 5 are accepted and 6 to 10 refused.
    for (uint32_t n = 1; n <= 10; ++n)
        accepted += outbox.Push (Numbered (n)) ? 1 : 0;
    EXPECT_EQ (outbox.GetWaitingCount(), 2);
    std::vector<uint32_t> seen = Drain (proxy);
    outbox.Flush();
    const auto rest = Drain (proxy);
    seen.insert (seen.end(), rest.begin(), rest.end());
    EXPECT_EQ ((int) seen.size(), accepted);
    for (size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ (seen[k], k + 1) << "what was accepted arrives in order";
    outbox.SetMaxWaiting (KernelCommandOutbox::unbounded);
    EXPECT_TRUE (outbox.Push (Numbered (11)));
}

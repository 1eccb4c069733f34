// The host's event log written from several threads at once while the main
// thread empties it: every record arrives whole, each thread's in its order.

#include "tools/vexel-host/HostEventLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using vexel_host::HostEventLog;

HostEventLog::Record Numbered (int slot, int64_t n)
{
    HostEventLog::Record record;
    record.kind = HostEventLog::Kind::midiOut;
    record.slot = slot;
    record.a = n;
    return record;
}
} // namespace

TEST (HostEventLog, RecordsFromSeveralThreadsArriveWholeAndInEachThreadsOrder)
{
    constexpr int writers = 4;
    constexpr int perWriter = 20000;
    HostEventLog log (1u << 10);
    std::atomic<int> finished { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back ([&log, &finished, w] {
            for (int n = 0; n < perWriter;)
            {
                if (log.Append (Numbered (w, n)))
                    ++n;
                else
                    std::this_thread::yield();   // the ring was full: the same record again
            }
            finished.fetch_add (1);
        });

    std::vector<int64_t> last (writers, -1);
    int64_t total = 0;
    auto take = [&] {
        log.Drain ([&] (const HostEventLog::Record& record) {
            ASSERT_GE (record.slot, 0);
            ASSERT_LT (record.slot, writers);
            EXPECT_EQ (record.a, last[(size_t) record.slot] + 1) << "writer " << record.slot;
            last[(size_t) record.slot] = record.a;
            ++total;
        });
    };
    while (finished.load() < writers)
        take();
    for (auto& thread : threads)
        thread.join();
    take();
    EXPECT_EQ (total, (int64_t) writers * perWriter);
}

// The host's event log: a ring the main thread empties, records in the order
// they were appended, and a full ring counting what it drops.

#include "tools/vexel-host/HostEventLog.h"

#include <gtest/gtest.h>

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

std::vector<int64_t> Drained (HostEventLog& log)
{
    std::vector<int64_t> seen;
    log.Drain ([&seen] (const HostEventLog::Record& record) { seen.push_back (record.a); });
    return seen;
}
} // namespace

TEST (HostEventLog, KeepsOrderAcrossLapsAndDropsOnlyWhatAFullRingCannotHold)
{
    HostEventLog log (5);
    ASSERT_EQ (log.GetCapacity(), 8u) << "a power of two";

    // Many laps, each drained before the next: nothing is lost.
    int64_t next = 0;
    for (int lap = 0; lap < 20; ++lap)
    {
        std::vector<int64_t> expected;
        for (int i = 0; i < 5; ++i)
        {
            expected.push_back (next);
            log.Append (Numbered (1, next++));
        }
        EXPECT_EQ (Drained (log), expected) << "lap " << lap;
    }
    EXPECT_EQ (log.GetDropped(), 0u);

    // Undrained, the ring holds its capacity; the rest are counted, and the oldest stay.
    int appended = 0;
    for (int i = 0; i < 11; ++i)
        appended += log.Append (Numbered (1, 1000 + i)) ? 1 : 0;
    EXPECT_EQ (appended, 8);
    EXPECT_EQ (log.GetDropped(), 3u);
    const auto kept = Drained (log);
    ASSERT_EQ (kept.size(), 8u);
    EXPECT_EQ (kept.front(), 1000);
    EXPECT_EQ (kept.back(), 1007);
    log.Append (Numbered (1, 7));
    EXPECT_EQ (Drained (log), std::vector<int64_t> { 7 }) << "room again once drained";
}

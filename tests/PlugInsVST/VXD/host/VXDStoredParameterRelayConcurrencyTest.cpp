// The audio thread's stored writes reach the message thread in the order they
// were made, each id's last value last and marked as such, even when more
// arrive than the ring holds, and while both threads run at once.

#include "VXD/host/VXDStoredParameterRelay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
struct Applied
{
    int id;
    float value;
    bool latest;
};

class RecordingTarget : public VXDStoredParameterRelay::Target
{
public:
    void ApplyStoredWrite (int id, float value, bool latest) override { applied.push_back ({ id, value, latest }); }

    /** Each id's last applied write. */
    std::map<int, Applied> Last() const
    {
        std::map<int, Applied> last;
        for (const auto& a : applied)
            last[a.id] = a;
        return last;
    }

    std::vector<Applied> applied;
};

constexpr int ringCapacity = VXDStoredParameterRelay::ringCapacity;
} // namespace

TEST (VXDStoredParameterRelay, WritesArriveInOrderAndOnlyAnIdsLastOneIsLatest)
{
    auto relay = std::make_unique<VXDStoredParameterRelay>();
    relay->Post (838, 1.0f);
    relay->Post (335, 0.25f);
    relay->Post (838, 2.0f);
    relay->Post (-1, 9.0f);     // outside the ids: ignored
    relay->Post (4483, 9.0f);
    EXPECT_FALSE (relay->IsEmpty());

    RecordingTarget target;
    EXPECT_EQ (relay->Drain (target), 3);
    ASSERT_EQ (target.applied.size(), 3u);
    EXPECT_EQ (target.applied[0].id, 838);
    EXPECT_EQ (target.applied[0].value, 1.0f);
    EXPECT_FALSE (target.applied[0].latest) << "838 was written again after it";
    EXPECT_EQ (target.applied[1].id, 335);
    EXPECT_TRUE (target.applied[1].latest);
    EXPECT_EQ (target.applied[2].value, 2.0f);
    EXPECT_TRUE (target.applied[2].latest);
    EXPECT_TRUE (relay->IsEmpty());
    EXPECT_EQ (relay->Drain (target), 0);
}

TEST (VXDStoredParameterRelay, AFullRingKeepsEveryIdsLastValueAndTheOrderOfWhatItHeld)
{
    auto relay = std::make_unique<VXDStoredParameterRelay>();
    // More writes than the ring holds, in one go: ids 0 to 99 over and over.
    const int total = ringCapacity + 1000;
    for (int n = 0; n < total; ++n)
        relay->Post (n % 100, (float) n);

    RecordingTarget target;
    relay->Drain (target);
    ASSERT_GE (target.applied.size(), (size_t) ringCapacity);
    for (int n = 0; n < ringCapacity; ++n)
    {
        EXPECT_EQ (target.applied[(size_t) n].id, n % 100);
        EXPECT_EQ (target.applied[(size_t) n].value, (float) n);
    }
    const auto last = target.Last();
    ASSERT_EQ (last.size(), 100u);
    for (int id = 0; id < 100; ++id)
    {
        EXPECT_EQ (last.at (id).value, (float) ((total - 1 - id) / 100 * 100 + id)) << id;
        EXPECT_TRUE (last.at (id).latest) << id;
    }
    EXPECT_TRUE (relay->IsEmpty());

    // After the marks are taken the ring is used again.
    relay->Post (7, -1.0f);
    RecordingTarget after;
    EXPECT_EQ (relay->Drain (after), 1);
    EXPECT_EQ (after.applied[0].value, -1.0f);
}

TEST (VXDStoredParameterRelay, WhileBothThreadsRunNoIdsLastValueIsLost)
{
    auto relay = std::make_unique<VXDStoredParameterRelay>();
    constexpr int ids = 300;
    constexpr int rounds = 200;
    std::atomic<bool> done { false };

    std::thread audio ([&] {
        // Bursts larger than the ring, as a busy block writes.
        for (int r = 0; r < rounds; ++r)
            for (int id = 0; id < ids; ++id)
                relay->Post (id, (float) (r * ids + id));
        done.store (true, std::memory_order_release);
    });

    RecordingTarget target;
    while (! done.load (std::memory_order_acquire))
    {
        relay->Drain (target);
        std::this_thread::yield();
    }
    audio.join();
    relay->Drain (target);

    const auto last = target.Last();
    ASSERT_EQ (last.size(), (size_t) ids);
    for (int id = 0; id < ids; ++id)
    {
        EXPECT_EQ (last.at (id).value, (float) ((rounds - 1) * ids + id)) << id;
        EXPECT_TRUE (last.at (id).latest) << id;
    }
    EXPECT_TRUE (relay->IsEmpty());
}

TEST (VXDStoredParameterRelay, AnIdWrittenDirectlyPassesOverItsWaitingWritesAndKeepsLaterOnes)
{
    // The message thread wrote 838 itself while its audio-thread writes
    // waited: they are older, so they are passed over; 335's are not.
    auto relay = std::make_unique<VXDStoredParameterRelay>();
    relay->Post (838, 1.0f);
    relay->Post (335, 0.25f);
    relay->Post (838, 2.0f);
    relay->Supersede (838);
    relay->Supersede (-1);
    relay->Supersede (4483);
    RecordingTarget target;
    EXPECT_EQ (relay->Drain (target), 1);
    ASSERT_EQ (target.applied.size(), 1u);
    EXPECT_EQ (target.applied[0].id, 335);

    relay->Post (838, 3.0f);
    EXPECT_EQ (relay->Drain (target), 1) << "a write after the direct one is applied";
    EXPECT_EQ (target.applied.back().value, 3.0f);
    EXPECT_TRUE (target.applied.back().latest);

    // The same when the writes waited as marks of a full ring.
    for (int i = 0; i <= ringCapacity; ++i)
        relay->Post (100 + i % 50, (float) i);
    relay->Supersede (100);
    target.applied.clear();
    relay->Drain (target);
    for (const auto& a : target.applied)
        EXPECT_NE (a.id, 100);
    EXPECT_EQ (target.Last().size(), 49u);
}

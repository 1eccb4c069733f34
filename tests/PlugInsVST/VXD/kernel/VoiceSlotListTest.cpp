/*
 * Checks the linked order that VoiceSlotList keeps among its 16 entries, and the counters, marker
 * and per-track masks that have to agree with it. ListFixture joins a list to its own error object
 * through KernelGlobals and reads the links from both ends, so a broken next or previous link
 * shows up as a wrong order. The first test inserts and removes entries step by step on one list,
 * so its checks depend on each other; the second gives each misuse a new list.
 */
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/VoiceSlotList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
struct ListFixture
{
    // Runs after the members are built, so errors exists when its address goes into globals; that
    // address also means a fixture must stay where it was created.
    ListFixture()
    {
        globals->fatalError = &errors;
        list.Init (globals.get());
    }

    std::vector<int> HeadToTail() const
    {
        std::vector<int> order;
        // At most 16 entries can be linked, so the size limit is reached only by a loop in the
        // links; the walk then ends with 17 values and fails the comparison instead of hanging.
        for (int v = list.GetHead(); v >= 0 && order.size() <= 16; v = list.GetEntry (v)->next)
            order.push_back (v);
        return order;
    }

    std::vector<int> TailToHead() const
    {
        std::vector<int> order;
        for (int v = list.GetTail(); v >= 0 && order.size() <= 16; v = list.GetEntry (v)->previous)
            order.push_back (v);
        return order;
    }

    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    EngineFatalError errors;
    VoiceSlotList list;
};
} // namespace

TEST (VoiceSlotListTest, SoundingEntriesLeadNewestFirstAndReleasedOnesFollowNewestFirst)
{
    ListFixture f;
    f.list.Insert (0, 2, 11, true, 60, false, 1);
    f.list.Insert (1, 2, 11, true, 61, false, 2);
    f.list.Insert (5, 3, 7, false, 62, false, 3);
    f.list.Insert (2, 2, 11, true, 63, true, 4);
    f.list.Insert (6, 3, 7, false, 64, false, 5);

    // Entry 6 is inserted as released while the order is 2, 1, 0, 5; it goes in front of 5, not to
    // the tail.
    EXPECT_EQ (f.HeadToTail(), (std::vector<int> { 2, 1, 0, 6, 5 }));
    EXPECT_EQ (f.TailToHead(), (std::vector<int> { 5, 6, 0, 1, 2 })) << "the tail is the entry released longest ago";
    EXPECT_EQ (f.list.GetReleaseMarker(), 6);
    EXPECT_EQ (f.list.GetLinkedCount(), 5);
    EXPECT_EQ (f.list.GetLinkedReleasedCount(), 2);
    // Bits stand for entry indexes, not notes: entries 0, 1 and 2 give 7.
    EXPECT_EQ (f.list.GetTrackMask (2), 0b111);
    EXPECT_EQ (f.list.GetTrackMask (3), (1 << 5) | (1 << 6));
    EXPECT_TRUE (f.list.GetEntry (2)->HasModeFlag());
    EXPECT_EQ (f.list.GetEntry (6)->timeStamp, 5u);

    // The marker moves to the next older released entry, then to none.
    ASSERT_EQ (f.list.Remove (6), 0);
    EXPECT_EQ (f.list.GetReleaseMarker(), 5);
    ASSERT_EQ (f.list.Remove (5), 0);
    EXPECT_EQ (f.list.GetReleaseMarker(), -1);
    EXPECT_EQ (f.list.GetTrackMask (3), 0);
    EXPECT_EQ (f.list.GetLinkedReleasedCount(), 0);

    // A released entry into a list without released ones goes to the tail.
    f.list.Insert (7, 4, 7, false, 65, false, 6);
    EXPECT_EQ (f.HeadToTail(), (std::vector<int> { 2, 1, 0, 7 }));

    ASSERT_EQ (f.list.Remove (1), 0);
    const VoiceSlotList::Entry& removed = *f.list.GetEntry (1);
    EXPECT_FALSE (removed.IsLinked());
    EXPECT_EQ (removed.track, VoiceSlotList::noTrack);
    EXPECT_EQ (removed.allocatorState, VoiceSlotList::stateFree);
    EXPECT_EQ (f.HeadToTail(), (std::vector<int> { 2, 0, 7 }));
    EXPECT_EQ (f.TailToHead(), (std::vector<int> { 7, 0, 2 }));
    EXPECT_FALSE (f.errors.IsStopped());
}

TEST (VoiceSlotListTest, MisuseIsAFatalErrorAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<int (VoiceSlotList&)> misuse;
        FatalErrorCodes codes;
    };
    const Case cases[] = {
        { "insert out of range", [] (VoiceSlotList& l) { return l.Insert (16, 0, 11, true, 60, false, 0); }, { 40, 44 } },
        { "insert a linked entry", [] (VoiceSlotList& l) { return l.Insert (3, 1, 11, true, 60, false, 0); }, { 41, 46 } },
        { "remove out of range", [] (VoiceSlotList& l) { return l.Remove (-1); }, { 41, 45 } },
        { "remove an unlinked entry", [] (VoiceSlotList& l) { return l.Remove (4); }, { 41, 47 } },
    };
    for (const Case& c : cases)
    {
        ListFixture f;
        f.list.Insert (3, 0, 11, true, 60, false, 0);
        EXPECT_EQ (c.misuse (f.list), -1) << c.name;
        EXPECT_EQ (f.errors.GetFirstCode(), c.codes.first) << c.name;
        EXPECT_EQ (f.errors.GetSecondCode(), c.codes.second) << c.name;
        EXPECT_EQ (f.HeadToTail(), (std::vector<int> { 3 })) << c.name;
        // The refused insert of entry 3 named track 1, so bit 3 must still stand under track 0.
        EXPECT_EQ (f.list.GetTrackMask (0), 1 << 3) << c.name;
    }
}

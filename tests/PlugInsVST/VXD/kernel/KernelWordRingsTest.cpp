/*
 * Checks two rings of 32-bit words on a single thread. The event stream takes words in two steps,
 * written first and readable after a commit, and refuses what does not fit. The note ring always
 * takes the new word and, when full, gives up its oldest one for it.
 */
#include "VXD/kernel/KernelEventStream.h"
#include "VXD/kernel/NoteRing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

TEST (KernelEventStreamTest, WordsBecomeReadableOnlyAtCommitAndRollbackReturnsThem)
{
    KernelEventStream stream;
    const uint32_t first[] = { 1, 2, 3 };
    ASSERT_EQ (stream.Write (first, 3), 0);
    EXPECT_EQ (stream.GetReadableCount(), 0);
    // Uncommitted words already take up room, although no reader can see them yet.
    EXPECT_EQ (stream.GetFreeCount(), KernelEventStream::usableWords - 3);

    uint32_t out = 99;
    EXPECT_EQ (stream.Take (out), -1);
    EXPECT_EQ (out, 99u) << "a take from an empty stream leaves the target unchanged";

    stream.Commit();
    EXPECT_EQ (stream.GetReadableCount(), 3);

    const uint32_t second[] = { 7, 8 };
    ASSERT_EQ (stream.Write (second, 2), 0);
    // Only the words since the last commit are thrown away, so 1, 2 and 3 stay and 4 later follows
    // directly after them.
    stream.Rollback();
    EXPECT_EQ (stream.GetUncommittedCount(), 0);
    EXPECT_EQ (stream.GetFreeCount(), KernelEventStream::usableWords - 3);

    const uint32_t third[] = { 4 };
    ASSERT_EQ (stream.Write (third, 1), 0);
    stream.Commit();

    uint32_t read[4] {};
    EXPECT_EQ (stream.Read (read, 4, true), 0);
    EXPECT_EQ (stream.GetReadableCount(), 4) << "a peek consumes nothing";
    EXPECT_EQ (stream.Read (read, 5, false), -1) << "fewer readable words than asked";
    ASSERT_EQ (stream.Read (read, 4, false), 0);
    EXPECT_EQ (std::vector<uint32_t> (read, read + 4), (std::vector<uint32_t> { 1, 2, 3, 4 }));
    EXPECT_EQ (stream.GetFreeCount(), KernelEventStream::usableWords);
}

TEST (KernelEventStreamTest, RefusesWhatDoesNotFitAndWrapsAroundTheEnd)
{
    KernelEventStream stream;
    std::vector<uint32_t> block (KernelEventStream::usableWords, 5u);
    ASSERT_EQ (stream.Write (block.data(), (int) block.size()), 0);
    EXPECT_EQ (stream.WriteWord (6), -1) << "one word always stays free";
    stream.Commit();

    // Drain most, then write across the physical end of the ring.
    std::vector<uint32_t> sink (8000);
    // Frees 8000 words at the front while the write position stands near the physical end, so the
    // next 500 words have to continue at the start.
    ASSERT_EQ (stream.Read (sink.data(), 8000, false), 0);
    std::vector<uint32_t> wrapping (500);
    for (size_t i = 0; i < wrapping.size(); ++i)
        wrapping[i] = (uint32_t) (1000 + i);
    ASSERT_EQ (stream.Write (wrapping.data(), (int) wrapping.size()), 0);
    stream.Commit();

    std::vector<uint32_t> rest (KernelEventStream::usableWords - 8000);
    // The words left from the first block come out before the wrapped ones, because order holds
    // across the end.
    ASSERT_EQ (stream.Read (rest.data(), (int) rest.size(), false), 0);
    std::vector<uint32_t> back (wrapping.size());
    ASSERT_EQ (stream.Read (back.data(), (int) back.size(), false), 0);
    EXPECT_EQ (back, wrapping);
}

TEST (NoteRingTest, KeepsThirtyTwoNotesAndHandsBackTheOldestWhenFull)
{
    NoteRing ring (5);
    // The number given to the constructor, 5, sits in the low bits below 0xFF000000.
    EXPECT_EQ (ring.GetSlotWord(), 0xFF000005u);

    uint32_t oldest = 0;
    for (uint32_t i = 0; i < NoteRing::capacity; ++i)
        ASSERT_EQ (ring.Push (100 + i, oldest), 0);
    // Here -1 does not mean refused: 200 goes in and 100 is handed back through oldest. The count
    // stays at capacity, and the pops below run from 101 to 200.
    EXPECT_EQ (ring.Push (200, oldest), -1);
    EXPECT_EQ (oldest, 100u);
    EXPECT_EQ (ring.GetCount(), NoteRing::capacity);

    uint32_t word = 0;
    std::vector<uint32_t> popped;
    while (ring.Pop (word) == 0)
        popped.push_back (word);
    ASSERT_EQ (popped.size(), (size_t) NoteRing::capacity);
    EXPECT_EQ (popped.front(), 101u);
    EXPECT_EQ (popped.back(), 200u);
    EXPECT_EQ (ring.Pop (word), -1);
}

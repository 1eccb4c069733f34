#include "VXD/modules/runtime/DelayLineAccessor.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"

#include "tests/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
class DelayMemoryPoolTest : public ::testing::Test
{
protected:
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    EngineFatalError errors;
    std::unique_ptr<DelayMemoryPool> pool = std::make_unique<DelayMemoryPool>();

    void SetUp() override
    {
        globals->fatalError = &errors;
        pool->Init (globals.get());
    }

    /** One block as a module runs it: 32 new frames (values from `next`) into the
        write staging block, the position moved on, then the end-of-block transfer. */
    void WriteBlock (int line, float& next)
    {
        float* write = pool->GetWriteStaging (line);
        for (int i = 0; i < DelayMemoryPool::writeStagingFrames; ++i)
            write[i] = next++;
        int32_t& position = *pool->GetWritePosition (line);
        position = (position + 32) % pool->GetLineLength (line);
        pool->Transfer();
    }
};
} // namespace

TEST_F (DelayMemoryPoolTest, APrimedLineReadsZerosUntilItsPositionReachesTheFillLength)
{
    const int fill = 256;
    const int line = pool->AllocateLine (DelayMemoryPool::lineTypeShort, 3, fill);
    ASSERT_GE (line, 0);
    EXPECT_TRUE (pool->IsPriming (line));
    *pool->GetDelay (line) = 30;  // the window starts at the block just written

    float next = 1.0f;  // ring position p receives the value p + 1
    while (*pool->GetWritePosition (line) + 32 < fill - 32)
    {
        WriteBlock (line, next);
        for (int i = 0; i < DelayMemoryPool::readStagingFrames; ++i)
            ASSERT_EQ (pool->GetReadStaging (line)[i], 0.0f) << "position " << *pool->GetWritePosition (line) << " frame " << i;
    }

    WriteBlock (line, next);
    const int position = *pool->GetWritePosition (line);
    ASSERT_EQ (position, fill - 32);
    EXPECT_FALSE (pool->IsPriming (line));
    const float* read = pool->GetReadStaging (line);
    EXPECT_EQ (read[0], (float) (position - 32 + 1));
    EXPECT_EQ (read[31], (float) position);
    EXPECT_EQ (read[32], 0.0f) << "not written yet";
}

TEST_F (DelayMemoryPoolTest, AWindowAcrossTheEndOfTheRingContinuesAtTheStart)
{
    const int line = pool->AllocateLine (DelayMemoryPool::lineTypeShort, 0, 0);
    ASSERT_GE (line, 0);
    const int length = pool->GetLineLength (line);
    ASSERT_EQ (length, DelayMemoryPool::shortLineFrames);

    float next = 0.0f;
    for (int written = 0; written < length; written += 32)
        WriteBlock (line, next);
    // The ring now holds the value p at position p.
    ASSERT_EQ (*pool->GetWritePosition (line), 0);
    *pool->GetDelay (line) = 14;  // window start 0 - 14 - 2 = -16, that is length - 16
    float* write = pool->GetWriteStaging (line);
    for (int i = 0; i < 32; ++i)
        write[i] = (float) i;  // position 0..31 keep their values
    pool->Transfer();
    const float* read = pool->GetReadStaging (line);
    EXPECT_EQ (read[0], (float) (length - 16));
    EXPECT_EQ (read[15], (float) (length - 1));
    EXPECT_EQ (read[16], 0.0f);
    EXPECT_EQ (read[63], 47.0f);
}

TEST_F (DelayMemoryPoolTest, LinesAreNeverPlacedOverALineStillInUse)
{
    // A region holds the lines of its two effect slots with the most lines each:
    // two Delays (two long lines each) and two Choruses (four short lines each).
    struct Case { int type; int places; };
    for (const Case c : { Case { DelayMemoryPool::lineTypeShort, 8 }, Case { DelayMemoryPool::lineTypeLong, 4 } })
    {
        SCOPED_TRACE (c.type);
        EngineFatalError caseErrors;
        globals->fatalError = &caseErrors;
        pool->Init (globals.get());
        std::vector<int> lines;
        for (int k = 0; k < c.places; ++k)
            lines.push_back (pool->AllocateLine (c.type, 5, 0));
        // The second freed (twice) and taken again.
        pool->ReleaseLine (lines[1]);
        pool->ReleaseLine (lines[1]);
        EXPECT_EQ (pool->GetLineCount (c.type, 5), c.places - 1);
        lines[1] = pool->AllocateLine (c.type, 5, 0);
        for (const int line : lines)
            ASSERT_GE (line, 0);

        // Each line writes its own value at ring positions 0..31 ...
        for (int k = 0; k < c.places; ++k)
        {
            std::fill (pool->GetWriteStaging (lines[k]), pool->GetWriteStaging (lines[k]) + 32, (float) (k + 1));
            *pool->GetWritePosition (lines[k]) = 32;
            *pool->GetDelay (lines[k]) = 30;
        }
        pool->Transfer();
        // ... and a block later reads them back: a shared ring would show another line's value.
        for (int k = 0; k < c.places; ++k)
        {
            std::fill (pool->GetWriteStaging (lines[k]), pool->GetWriteStaging (lines[k]) + 32, 0.0f);
            *pool->GetWritePosition (lines[k]) = 64;
            *pool->GetDelay (lines[k]) = 62;
        }
        pool->Transfer();
        for (int k = 0; k < c.places; ++k)
            EXPECT_EQ (pool->GetReadStaging (lines[k])[0], (float) (k + 1)) << "line " << k;

        EXPECT_FALSE (caseErrors.IsStopped());
        EXPECT_EQ (pool->AllocateLine (c.type, 5, 0), -1) << "every place of the region is taken";
        EXPECT_EQ (caseErrors.GetFirstCode(), 35);
        EXPECT_EQ (caseErrors.GetSecondCode(), 28);
    }
    globals->fatalError = &errors;
}

TEST_F (DelayMemoryPoolTest, ALineTakenAgainNeverReadsItsLastOwnersSamples)
{
    // A line written all round and released; the next line on its place, without
    // priming, reads zeros wherever it has not written yet (its window starts
    // behind position 0, in the ring's tail).
    int line = pool->AllocateLine (DelayMemoryPool::lineTypeLong, 2, 0);
    float next = 1.0f;
    do
        WriteBlock (line, next);
    while (*pool->GetWritePosition (line) != 0);
    pool->ReleaseLine (line);

    line = pool->AllocateLine (DelayMemoryPool::lineTypeLong, 2, 0);
    ASSERT_GE (line, 0);
    *pool->GetDelay (line) = 1000;
    float fresh = -100000.0f;  // stays negative while it counts up
    for (int block = 0; block < 64; ++block)
    {
        WriteBlock (line, fresh);
        const float* read = pool->GetReadStaging (line);
        for (int i = 0; i < DelayMemoryPool::readStagingFrames; ++i)
            ASSERT_LE (read[i], 0.0f) << "block " << block << " frame " << i;
    }
    // 64 blocks in, the window reaches back past the delay into what it wrote.
    EXPECT_LT (pool->GetReadStaging (line)[DelayMemoryPool::readStagingFrames - 1], 0.0f);
}

TEST_F (DelayMemoryPoolTest, RegionsOutsideTheArenaAreAFatalError)
{
    EXPECT_EQ (pool->AllocateLine (DelayMemoryPool::lineTypeLong, 17, 0), -1);
    EXPECT_EQ (errors.GetFirstCode(), -1);
    EXPECT_EQ ((uint32_t) errors.GetSecondCode(), 0x9ABCDEF0u);
}

TEST_F (DelayMemoryPoolTest, IndexesOutsideTheRecordsGiveNothing)
{
    EXPECT_EQ (pool->GetReadStaging (136), nullptr);
    EXPECT_EQ (pool->GetWriteStaging (-1), nullptr);
    EXPECT_EQ (pool->GetWritePosition (136), nullptr);
    EXPECT_EQ (pool->GetDelay (500), nullptr);
    pool->ReleaseLine (136);
    pool->ReleaseLine (-1);

    // A type other than short or long leaves the record free.
    const int index = pool->AllocateLine (3, 0, 0);
    EXPECT_GE (index, 0);
    EXPECT_EQ (pool->GetLineLength (index), 0);
    EXPECT_EQ (pool->AllocateLine (DelayMemoryPool::lineTypeShort, 0, 0), index);
    EXPECT_FALSE (errors.IsStopped());
}

TEST_F (DelayMemoryPoolTest, AnAccessorBindsItsLineAndReleasesItOnce)
{
    DelayLineAccessor accessor;
    ASSERT_TRUE (accessor.Bind (DelayMemoryPool::lineTypeLong, 16, 1000, *pool));
    EXPECT_EQ (pool->GetLineRegion (accessor.GetIndex()), 16);
    EXPECT_EQ (pool->GetLineLength (accessor.GetIndex()), DelayMemoryPool::longLineFrames);
    EXPECT_EQ (accessor.GetReadStaging(), pool->GetReadStaging (accessor.GetIndex()));
    accessor.Release();
    accessor.Release();
    EXPECT_EQ (pool->GetLineCount (DelayMemoryPool::lineTypeLong, 16), 0);
    EXPECT_FALSE (accessor.IsBound());
}

TEST_F (DelayMemoryPoolTest, OnlyTheSpareRingsAreResidentBeforeAnyLineIsUsed)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    const size_t arenaBytes = (size_t) DelayMemoryPool::regionCount * DelayMemoryPool::regionFloats * sizeof (float);
    const size_t spareBytes = ((size_t) DelayMemoryPool::spareLongRings * DelayMemoryPool::longLineFrames
                               + (size_t) DelayMemoryPool::spareShortRings * DelayMemoryPool::shortLineFrames)
                              * sizeof (float);
    const long resident = ResidentPages (pool->GetArena(), arenaBytes);
    if (resident < 0)
        GTEST_SKIP() << "the system does not tell which pages are resident";
    EXPECT_EQ (pool->GetResidentRingCount (DelayMemoryPool::lineTypeLong), DelayMemoryPool::spareLongRings);
    EXPECT_EQ (pool->GetResidentRingCount (DelayMemoryPool::lineTypeShort), DelayMemoryPool::spareShortRings);
    // Spare rings may share a page at their ends.
    EXPECT_LE (resident, PagesOf (spareBytes) + DelayMemoryPool::spareLongRings + DelayMemoryPool::spareShortRings);
    EXPECT_LT (resident, PagesOf (arenaBytes) / 10) << "the arena is reserved, not touched";
}

TEST_F (DelayMemoryPoolTest, NewLinesWriteIntoResidentRingsAndTheSparesAreMadeAgain)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    struct Case { int type; int frames; int spares; };
    for (const Case c : { Case { DelayMemoryPool::lineTypeLong, DelayMemoryPool::longLineFrames, DelayMemoryPool::spareLongRings },
                          Case { DelayMemoryPool::lineTypeShort, DelayMemoryPool::shortLineFrames, DelayMemoryPool::spareShortRings } })
    {
        SCOPED_TRACE (c.type);
        // Lines on two regions, more than the spares: those past the spares are placed
        // once the upkeep has run, as the side feeding the audio thread runs it.
        std::vector<int> lines;
        for (int k = 0; k < c.spares; ++k)
            lines.push_back (pool->AllocateLine (c.type, 9, 0));
        pool->KeepSpareRingsResident();
        for (int k = 0; k < c.spares; ++k)
            lines.push_back (pool->AllocateLine (c.type, 16, 0));
        std::set<const float*> rings;
        for (const int line : lines)
        {
            ASSERT_GE (line, 0);
            const float* ring = pool->GetRing (line);
            rings.insert (ring);
            const long resident = ResidentPages (ring, (size_t) c.frames * sizeof (float));
            if (resident < 0)
                GTEST_SKIP() << "the system does not tell which pages are resident";
            EXPECT_GE (resident, PagesOf ((size_t) c.frames * sizeof (float))) << "line " << line << " was not resident before use";
        }
        EXPECT_EQ (rings.size(), lines.size()) << "every line has a ring of its own";
        pool->KeepSpareRingsResident();
        EXPECT_EQ (pool->GetResidentRingCount (c.type), 3 * c.spares);
        // Lines given back are spares themselves: nothing more is made resident.
        for (const int line : lines)
            pool->ReleaseLine (line);
        pool->KeepSpareRingsResident();
        EXPECT_EQ (pool->GetResidentRingCount (c.type), 3 * c.spares);
    }
    EXPECT_FALSE (errors.IsStopped());
}

TEST_F (DelayMemoryPoolTest, LinesTakenPastTheSparesAreMadeResidentByTheNextUpkeep)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    // More long lines at once than there are spares: the rings past the spares
    // are not resident when taken, and are after the upkeep, with new spares.
    // (The last regions: their own rings come after rings nobody has taken.)
    std::vector<int> lines;
    for (const int region : { DelayMemoryPool::regionCount - 2, DelayMemoryPool::regionCount - 1 })
        for (int k = 0; k < DelayMemoryPool::longLinesPerRegion; ++k)
            lines.push_back (pool->AllocateLine (DelayMemoryPool::lineTypeLong, region, 0));
    const size_t ringBytes = (size_t) DelayMemoryPool::longLineFrames * sizeof (float);
    const long before = ResidentPages (pool->GetRing (lines.back()), ringBytes);
    if (before < 0)
        GTEST_SKIP() << "the system does not tell which pages are resident";
    EXPECT_EQ (before, 0) << "a ring past the spares is taken before it is resident";

    pool->KeepSpareRingsResident();
    for (const int line : lines)
    {
        ASSERT_GE (line, 0);
        EXPECT_EQ (ResidentPages (pool->GetRing (line), ringBytes), vexel_test::SpannedPages (pool->GetRing (line), ringBytes)) << "line " << line;
    }
    EXPECT_EQ (pool->GetResidentRingCount (DelayMemoryPool::lineTypeLong), (int) lines.size() + DelayMemoryPool::spareLongRings);
}

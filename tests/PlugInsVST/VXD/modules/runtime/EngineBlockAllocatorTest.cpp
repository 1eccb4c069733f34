/*
 * Checks a block allocator that hands out zeroed runs of whole blocks and takes them back by
 * pointer and size. Sizes are counted in words, 1024 to a block, and a run must be freed with the
 * size it was requested with. The tests see the allocator's state through its free-block count and
 * the addresses it returns, so the order of Allocate and Free calls decides which address a check
 * expects.
 */
#include "VXD/modules/runtime/EngineBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
class EngineBlockAllocatorTest : public ::testing::Test
{
protected:
    std::unique_ptr<EngineBlockAllocator> allocator = std::make_unique<EngineBlockAllocator>();
};
} // namespace

TEST_F (EngineBlockAllocatorTest, SizesRoundUpToWholeBlocksWithinTheLimits)
{
    struct Case { int64_t words; bool granted; int blocks; };
    // A request of 0 or -5 words still takes one block, and 1025 words round up to two. 1999 *
    // 1024 + 1 words would need 2000 blocks and get nothing, with the free count unchanged.
    const Case cases[] = {
        { 0, true, 1 }, { -5, true, 1 }, { 1, true, 1 }, { 1024, true, 1 }, { 1025, true, 2 },
        { 1999LL * 1024, true, 1999 }, { 1999LL * 1024 + 1, false, 0 }, { 2000LL * 1024, false, 0 },
    };
    for (const auto& c : cases)
    {
        auto fresh = std::make_unique<EngineBlockAllocator>();
        const int before = fresh->GetFreeBlockCount();
        void* memory = fresh->Allocate (c.words);
        EXPECT_EQ (memory != nullptr, c.granted) << c.words;
        EXPECT_EQ (before - fresh->GetFreeBlockCount(), c.blocks) << c.words;
    }
}

TEST_F (EngineBlockAllocatorTest, RunsAreZeroedFirstFitAndDoNotOverlap)
{
    auto* a = static_cast<uint8_t*> (allocator->Allocate (1024));
    auto* b = static_cast<uint8_t*> (allocator->Allocate (3 * 1024));
    auto* c = static_cast<uint8_t*> (allocator->Allocate (1));
    ASSERT_TRUE (a && b && c);
    EXPECT_EQ (b, a + EngineBlockAllocator::blockBytes);
    EXPECT_EQ (c, b + 3 * EngineBlockAllocator::blockBytes);

    // Dirties the run before freeing it, so the zeros read back later can only come from Allocate
    // clearing it.
    std::memset (b, 0x5A, 3 * EngineBlockAllocator::blockBytes);
    allocator->Free (b, 3 * 1024);
    auto* small = static_cast<uint8_t*> (allocator->Allocate (2 * 1024));
    EXPECT_EQ (small, b) << "first fit takes the freed run";
    for (int i = 0; i < 2 * EngineBlockAllocator::blockBytes; ++i)
        ASSERT_EQ (small[i], 0) << i;
    // Blocks by now: a in 0, small in 1 and 2, 3 free, c in 4. Two adjacent blocks first fit at 5.
    EXPECT_EQ (allocator->Allocate (2 * 1024), c + EngineBlockAllocator::blockBytes) << "one free block is too small for two";
}

TEST_F (EngineBlockAllocatorTest, DoubleForeignAndMisSizedFreesAreIgnored)
{
    void* a = allocator->Allocate (2 * 1024);
    void* b = allocator->Allocate (1024);
    const int free = allocator->GetFreeBlockCount();

    allocator->Free (a, 1024);  // not the size it was allocated with
    EXPECT_EQ (allocator->GetFreeBlockCount(), free);
    int local = 0;
    allocator->Free (&local, 1024);
    allocator->Free (static_cast<uint8_t*> (a) + 4, 2 * 1024);
    allocator->Free (nullptr, 1024);
    EXPECT_EQ (allocator->GetFreeBlockCount(), free);

    allocator->Free (a, 2 * 1024);
    allocator->Free (a, 2 * 1024);
    EXPECT_EQ (allocator->GetFreeBlockCount(), free + 2);
    EXPECT_EQ (allocator->Allocate (2 * 1024), a);
    EXPECT_NE (allocator->Allocate (1024), b) << "b is still allocated";
}

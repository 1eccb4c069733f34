// The stream server's block pool costs memory only for the blocks that have
// been handed out: a block's pages are resident from its first hand-out (so an
// audio thread reading it takes no page fault), the rest stay untouched; and
// address space only for the chunks those blocks lie in.

#include "VXD/streaming/StreamBlockPool.h"

#include "tests/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <vector>

using StreamingService::StreamBlockPool;
using vexel_test::PagesOf;
using vexel_test::ResidentPages;

TEST (StreamBlockPool, OnlyBlocksHandedOutAreResidentAndAReturnedBlockComesBackAsItWas)
{
    constexpr int blocks = 400, frames = 32768;
    constexpr size_t blockBytes = frames * sizeof (float);
    constexpr size_t chunkBytes = blockBytes * StreamBlockPool::blocksPerChunk;
    StreamBlockPool pool (blocks, frames);
    EXPECT_EQ (pool.GetData (0), nullptr) << "nothing reserved before a block is handed out";

    std::vector<int> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back (pool.Take());
    EXPECT_EQ (taken, (std::vector<int> { 0, 1, 2 }));
    for (const int block : taken)
    {
        EXPECT_EQ (ResidentPages (pool.GetData (block), blockBytes), PagesOf (blockBytes)) << "block " << block;
        EXPECT_EQ (pool.GetData (block)[frames - 1], 0.0f) << "fresh blocks are zero";
    }
    const float* first = pool.GetData (0);
    EXPECT_EQ (ResidentPages (first, chunkBytes), 3 * PagesOf (blockBytes)) << "the first chunk, 8 MB, holds only what was handed out";
    EXPECT_EQ (pool.GetData (StreamBlockPool::blocksPerChunk), nullptr) << "the second chunk is not made yet";

    // A block given back and taken again is the same memory, with what was written in it.
    pool.GetData (1)[5] = 0.25f;
    pool.Give (1);
    EXPECT_EQ (pool.Take(), 1);
    EXPECT_EQ (pool.GetData (1)[5], 0.25f);
    EXPECT_EQ (pool.Take(), 3);
    EXPECT_EQ (ResidentPages (first, chunkBytes), 4 * PagesOf (blockBytes));
    EXPECT_EQ (pool.GetFreeCount(), blocks - 4);

    // The chunk of the next fresh block is made as it is handed out.
    for (int block = 4; block <= StreamBlockPool::blocksPerChunk; ++block)
        ASSERT_EQ (pool.Take(), block);
    ASSERT_NE (pool.GetData (StreamBlockPool::blocksPerChunk), nullptr);
    EXPECT_EQ (ResidentPages (pool.GetData (StreamBlockPool::blocksPerChunk), chunkBytes), PagesOf (blockBytes));
    EXPECT_EQ (pool.GetData (StreamBlockPool::blocksPerChunk)[frames - 1], 0.0f);
}

/*
 * Checks that a DeflateCache gives the same bytes as compressing a block directly, whether an
 * entry is missing, present, damaged or impossible to store. Blocks come from a seeded generator,
 * go through the cache, and are compared with a fresh ZlibBlock compression; the entry files on
 * disk are then inspected or altered through GetEntryFile. The tests also cover blocks supplied by
 * a callback that writes them piece by piece, and the limit on how many entries the folder keeps.
 */
#include "VXD/storage/DeflateCache.h"
#include "VXD/storage/ZlibBlock.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace NORVELL_VEXEL;

namespace
{
// The same size and seed give the same block again, which lets a test rebuild a block to ask for
// its key. Every fifth byte is random and the others change only every 300 bytes, so the block has
// parts that compress well and parts that do not.
juce::MemoryBlock Sample (size_t size, unsigned seed)
{
    juce::MemoryBlock data (size);
    std::mt19937 random (seed);
    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (i % 5 == 0 ? random() : i / 300);
    return data;
}

// The reference for every comparison: it bypasses the cache, so an error in storing or reading an
// entry cannot affect it.
juce::MemoryBlock FullCompression (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (ZlibBlock::Deflate (data.getData(), data.getSize(), out));
    return out.getMemoryBlock();
}

class DeflateCacheTest : public ::testing::Test
{
protected:
    // Starts from an empty stream on each call, so the result holds the bytes of this one call,
    // whether they were compressed now or read from an entry.
    juce::MemoryBlock ThroughCache (const juce::MemoryBlock& data) const
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (cache.Deflate (data.getData(), data.getSize(), out));
        return out.getMemoryBlock();
    }

    // Must stay declared before `cache`, which is initialised from it: members are initialised in
    // declaration order. The folder is only named here, not created.
    juce::File folder { juce::File (vexel_test::FreshTestFolder().string()).getChildFile ("Cache") };
    DeflateCache cache { folder };
    juce::MemoryBlock data { Sample (400000, 3) };
};
} // namespace

TEST_F (DeflateCacheTest, AMissAndAHitBothGiveTheBytesOfAFullCompression)
{
    const juce::MemoryBlock expected = FullCompression (data);
    EXPECT_EQ (ThroughCache (data), expected) << "a miss";
    const juce::File entry = cache.GetEntryFile (data.getData(), data.getSize());
    ASSERT_TRUE (entry.existsAsFile()) << "the miss stored its stream";
    EXPECT_TRUE (entry.isAChildOf (folder));
    // A hit is read, not written again.
    const juce::Time old (2001, 0, 1, 0, 0);
    // Back-dating the entry makes a second write visible: a rewritten file would carry the current
    // time instead of 1 January 2001.
    ASSERT_TRUE (entry.setLastModificationTime (old));
    EXPECT_EQ (ThroughCache (data), expected) << "a hit";
    EXPECT_EQ (entry.getLastModificationTime(), old);

    const juce::MemoryBlock empty;
    EXPECT_EQ (ThroughCache (empty), FullCompression (empty)) << "an empty block";
}

TEST_F (DeflateCacheTest, ABlockWrittenInPiecesIsKeptOnlyWhenItsTwoWritingsAgree)
{
    // A project's data part is written into the cache's stream twice on a
    // miss: once for the key, once for the compression.
    const juce::MemoryBlock other = Sample (400000, 4);
    int calls = 0;
    // Makes a writer that sends a block in pieces of 4096 bytes and counts how often it is run,
    // not how many pieces it sends. For 400000 bytes that is 97 full pieces and a last one of
    // 2688. The writer refers to the block without copying it, so the block must outlive the
    // DeflateFrom call.
    const auto pieces = [&calls] (const juce::MemoryBlock& block) {
        return [&calls, &block] (juce::OutputStream& out) {
            ++calls;
            for (size_t at = 0; at < block.getSize(); at += 4096)
                if (! out.write (static_cast<const char*> (block.getData()) + at, std::min<size_t> (4096, block.getSize() - at)))
                    return false;
            return true;
        };
    };
    juce::MemoryOutputStream steady;
    ASSERT_TRUE (cache.DeflateFrom (pieces (data), steady));
    EXPECT_EQ (steady.getMemoryBlock(), FullCompression (data));
    EXPECT_EQ (calls, 2) << "a miss";
    EXPECT_TRUE (cache.GetEntryFile (data.getData(), data.getSize()).existsAsFile());
    juce::MemoryOutputStream hit;
    ASSERT_TRUE (cache.DeflateFrom (pieces (data), hit));
    EXPECT_EQ (hit.getMemoryBlock(), FullCompression (data));
    // The count goes from 2 to 3: a hit still needs the writing that gives the key, but not the
    // one for the compression.
    EXPECT_EQ (calls, 3) << "a hit writes the block once";

    // A block that changed between its writings: what is compressed is the
    // second writing, and no entry is kept under the first one's key.
    bool second = false;
    juce::MemoryOutputStream changed;
    // The first run writes the seed 5 block and later runs write `other`. The conditional yields a
    // temporary block in either case, and binding it to the const reference keeps it alive until
    // the write is done.
    ASSERT_TRUE (cache.DeflateFrom ([&] (juce::OutputStream& out) {
        const juce::MemoryBlock& block = second ? other : Sample (400000, 5);
        second = true;
        return out.write (block.getData(), block.getSize());
    }, changed));
    EXPECT_EQ (changed.getMemoryBlock(), FullCompression (other));
    // Built again from the same size and seed, since the block of the first writing is gone by
    // now.
    const juce::MemoryBlock first = Sample (400000, 5);
    EXPECT_FALSE (cache.GetEntryFile (first.getData(), first.getSize()).existsAsFile());
    EXPECT_FALSE (cache.GetEntryFile (other.getData(), other.getSize()).existsAsFile());

    juce::MemoryOutputStream refused;
    // A writer that reports failure makes the whole call fail, with nothing sent to the output.
    EXPECT_FALSE (cache.DeflateFrom ([] (juce::OutputStream&) { return false; }, refused));
    EXPECT_EQ (refused.getDataSize(), 0u);
}

TEST_F (DeflateCacheTest, ADamagedOrForeignEntryIsIgnoredAndRewritten)
{
    const juce::MemoryBlock expected = FullCompression (data);
    ASSERT_EQ (ThroughCache (data), expected);
    const juce::File entry = cache.GetEntryFile (data.getData(), data.getSize());
    juce::MemoryBlock whole;
    ASSERT_TRUE (entry.loadFileAsData (whole));
    // Makes sure that the cuts and offsets used below lie inside the entry.
    ASSERT_GT (whole.getSize(), 100u);

    // A whole entry of another block, its key turned into this block's: only
    // the stream's own Adler-32 trailer tells it apart.
    juce::MemoryBlock foreign;
    {
        // A second cache in a sibling folder, so that making the foreign entry leaves nothing in
        // the folder under test.
        const DeflateCache other (folder.getSiblingFile ("Other"));
        const auto block = Sample (1000, 9);
        juce::MemoryOutputStream ignored;
        ASSERT_TRUE (other.Deflate (block.getData(), block.getSize(), ignored));
        ASSERT_TRUE (other.GetEntryFile (block.getData(), block.getSize()).loadFileAsData (foreign));
        ASSERT_GT (foreign.getSize(), 24u);
        // Overwrites bytes 8 to 23 of the foreign entry with those of the right one, and leaves
        // the foreign stream behind them as it was.
        foreign.copyFrom (static_cast<const char*> (whole.getData()) + 8, 8, 16);
    }
    // Each function builds its damaged copy from `whole`, which stays unchanged, so the damages do
    // not add up from one round to the next.
    const std::vector<std::pair<const char*, std::function<juce::MemoryBlock()>>> damages {
        { "a flipped byte inside the stream", [&] { auto b = whole; b[whole.getSize() / 2] ^= 0x10; return b; } },
        { "a flipped byte in the trailer", [&] { auto b = whole; b[whole.getSize() - 1] ^= 0x01; return b; } },
        { "cut short", [&] { return juce::MemoryBlock (whole.getData(), whole.getSize() - 7); } },
        { "a byte more", [&] { auto b = whole; b.append ("x", 1); return b; } },
        { "only the header", [&] { return juce::MemoryBlock (whole.getData(), 20); } },
        { "empty", [] { return juce::MemoryBlock(); } },
        { "another block's stream under this key", [&] { return foreign; } },
        { "a wrong magic", [&] { auto b = whole; b[0] = 'Q'; return b; } },
    };
    for (const auto& [what, damage] : damages)
    {
        const juce::MemoryBlock damaged = damage();
        ASSERT_TRUE (entry.replaceWithData (damaged.getData(), damaged.getSize())) << what;
        EXPECT_EQ (ThroughCache (data), expected) << what;
        juce::MemoryBlock rewritten;
        ASSERT_TRUE (entry.loadFileAsData (rewritten)) << what;
        // Equality with the first entry also shows that storing the same block twice gives the
        // same file, byte for byte.
        EXPECT_EQ (rewritten, whole) << what << ": the entry is written again whole";
    }
}

TEST_F (DeflateCacheTest, TheFolderKeepsOnlyTheMostRecentEntries)
{
    std::vector<juce::File> entries;
    // Three blocks more than the limit, each with its own size and seed, so each gets an entry of
    // its own and the folder has to drop some.
    for (unsigned seed = 0; seed < (unsigned) DeflateCache::maxEntries + 3; ++seed)
    {
        const auto block = Sample (5000 + seed, seed);
        EXPECT_EQ (ThroughCache (block), FullCompression (block));
        entries.push_back (cache.GetEntryFile (block.getData(), block.getSize()));
        // Modification times that order the entries whatever the file system's resolution.
        entries.back().setLastModificationTime (juce::Time (2000 + (int) seed, 0, 1, 0, 0));
    }
    const auto left = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + DeflateCache::entryExtension);
    // An upper bound, not an exact count, so the cache is free to keep fewer.
    EXPECT_LE (left.size(), DeflateCache::maxEntries);
    EXPECT_TRUE (entries.back().existsAsFile()) << "the newest entry stays";
    EXPECT_FALSE (entries.front().existsAsFile()) << "the oldest entry goes";
}

TEST (DeflateCacheFolderTest, AFolderThatCannotBeWrittenStillGivesTheStream)
{
    // A plain file stands where the cache folder's parent would have to be, so the folder cannot
    // be created whatever rights the test runs with.
    const juce::File blocker = juce::File (vexel_test::FreshTestFolder().string()).getChildFile ("file");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const DeflateCache cache (blocker.getChildFile ("Cache"));
    const auto data = Sample (20000, 4);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (cache.Deflate (data.getData(), data.getSize(), out));
    EXPECT_EQ (out.getMemoryBlock(), FullCompression (data));
}

/*
 * Checks compression to a zlib stream and back. Sample builds repeatable data and Deflated
 * compresses it; the tests then inflate the result, whole, damaged or under a size limit. Inflate
 * must read exactly one stream and leave the input just behind it, must name the kind of failure,
 * and must hand out no bytes when it fails. Compression fed in pieces must give the same bytes as
 * compression in one call.
 */
#include "VXD/storage/ZlibBlock.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;

namespace
{
juce::MemoryBlock Deflated (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (ZlibBlock::Deflate (data.getData(), data.getSize(), out));
    return out.getMemoryBlock();
}

// The fixed seed makes the data the same on every call. Each seventh byte is random and the others
// rise by one every 100 bytes, so the data shrinks but still gives a stream with real content to
// damage.
juce::MemoryBlock Sample (size_t size)
{
    juce::MemoryBlock data (size);
    std::mt19937 random (1);
    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (i % 7 == 0 ? random() : i / 100);
    return data;
}
} // namespace

TEST (ZlibBlockTest, AStreamInflatesWholeAndStopsAtItsEnd)
{
    const juce::MemoryBlock data = Sample (300000);
    juce::MemoryOutputStream file;
    const juce::MemoryBlock compressed = Deflated (data);
    EXPECT_EQ ((uint8_t) compressed[0], 0x78);
    EXPECT_EQ ((uint8_t) compressed[1], 0xDA);
    file.write (compressed.getData(), compressed.getSize());
    file.writeString ("after");

    // The string behind the stream stands for further file content: an Inflate that left the
    // position past the checksum would make the readString below fail.
    juce::MemoryInputStream in (file.getData(), file.getDataSize(), false);
    juce::MemoryBlock inflated;
    ASSERT_EQ (ZlibBlock::Inflate (in, inflated, 1 << 20), ZlibBlock::Result::ok);
    EXPECT_EQ (inflated, data);
    EXPECT_EQ (in.readString(), "after") << "what follows the stream can still be read";
}

TEST (ZlibBlockTest, WrittenInPiecesTheStreamIsTheBytesOfTheWholeAtOnce)
{
    // A project's data part goes through the compressor as it is written, in
    // pieces of every size; a kept compression is of the whole at once.
    const juce::MemoryBlock data = Sample (2000000);
    // The last size does not divide the data: 2000000 bytes go in as 1500000 and then 500000,
    // which is what the std::min below is for.
    for (const size_t piece : { (size_t) 1, (size_t) 3, (size_t) 4096, (size_t) 65537, (size_t) 1500000 })
    {
        juce::MemoryOutputStream out;
        ASSERT_TRUE (ZlibBlock::DeflateFrom (out, [&] (juce::OutputStream& compressor) {
            for (size_t at = 0; at < data.getSize(); at += piece)
                if (! compressor.write (static_cast<const char*> (data.getData()) + at, std::min (piece, data.getSize() - at)))
                    return false;
            return true;
        }));
        EXPECT_EQ (out.getMemoryBlock(), Deflated (data)) << "pieces of " << piece;
    }

    // A callback that returns false makes the whole call fail, so a source that gives up cannot
    // pass for a finished stream.
    juce::MemoryOutputStream refused;
    EXPECT_FALSE (ZlibBlock::DeflateFrom (refused, [] (juce::OutputStream&) { return false; }));
}

TEST (ZlibBlockTest, DamagedStreamsAreReportedAndGiveNothing)
{
    const juce::MemoryBlock data = Sample (100000);
    const juce::MemoryBlock compressed = Deflated (data);
    juce::MemoryBlock flipped = compressed;
    flipped[compressed.getSize() / 2] = (char) (flipped[compressed.getSize() / 2] ^ 0xff);
    juce::MemoryBlock badChecksum = compressed;
    // The last byte belongs to the Adler-32 checksum that ends a zlib stream, so here the
    // compressed data itself is intact and only the final comparison can fail.
    badChecksum[compressed.getSize() - 1] = (char) (badChecksum[compressed.getSize() - 1] ^ 1);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        size_t limit;
        ZlibBlock::Result expected;
    };
    // An input with no bytes counts as truncated, not as notCompressed; the text is refused
    // because its first two bytes are no zlib header. In the last row a sound stream of 100000
    // bytes meets a limit of 1000.
    const Case cases[] = {
        { "text", juce::MemoryBlock ("plain text here", 15), 1 << 20, ZlibBlock::Result::notCompressed },
        { "truncated", juce::MemoryBlock (compressed.getData(), compressed.getSize() / 3), 1 << 20, ZlibBlock::Result::truncated },
        { "empty", juce::MemoryBlock(), 1 << 20, ZlibBlock::Result::truncated },
        { "damaged byte", flipped, 1 << 20, ZlibBlock::Result::corrupt },
        { "bad checksum", badChecksum, 1 << 20, ZlibBlock::Result::corrupt },
        { "larger than the limit", compressed, 1000, ZlibBlock::Result::tooLarge },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.bytes, false);
        // The block starts with old content, so a size of 0 afterwards shows that Inflate empties
        // it on failure too.
        juce::MemoryBlock out ("left over", 9);
        EXPECT_EQ (ZlibBlock::Inflate (in, out, c.limit), c.expected) << c.name;
        EXPECT_EQ (out.getSize(), 0u) << c.name;
    }
}

TEST (ZlibBlockTest, TheLimitHoldsExactlyWhateverTheSizeAndTheRoomGrown)
{
    // Sizes about the limit, past the first room and past several doublings.
    struct Case
    {
        size_t size;
        size_t limit;
        ZlibBlock::Result expected;
    };
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and 1001 do not. A limit of 0 still
    // accepts an empty stream.
    const Case cases[] = {
        { 0, 0, ZlibBlock::Result::ok },           { 1, 0, ZlibBlock::Result::tooLarge },
        { 999, 1000, ZlibBlock::Result::ok },      { 1000, 1000, ZlibBlock::Result::ok },
        { 1001, 1000, ZlibBlock::Result::tooLarge }, { 65536, 65536, ZlibBlock::Result::ok },
        { 65537, 65536, ZlibBlock::Result::tooLarge }, { 1 << 20, 1 << 20, ZlibBlock::Result::ok },
        { (1 << 20) + 5, 1 << 22, ZlibBlock::Result::ok }, { (1 << 20) + 1, 1 << 20, ZlibBlock::Result::tooLarge },
    };
    for (const auto& c : cases)
    {
        const juce::MemoryBlock data = Sample (c.size);
        const juce::MemoryBlock compressed = Deflated (data);
        juce::MemoryInputStream in (compressed, false);
        juce::MemoryBlock out;
        ASSERT_EQ (ZlibBlock::Inflate (in, out, c.limit), c.expected) << c.size << " of " << c.limit;
        if (c.expected == ZlibBlock::Result::ok)
        {
            // Empty blocks are compared by size: the toolkit's compare hands their null data to memcmp.
            ASSERT_EQ (out.getSize(), data.getSize());
            if (c.size > 0)
            {
                EXPECT_EQ (out, data) << c.size;
            }
            // Output that exactly fills the limit must not stop the reader early: the end of the
            // stream and its checksum still have to be consumed.
            EXPECT_EQ (in.getPosition(), (juce::int64) compressed.getSize()) << c.size;
        }
    }
}

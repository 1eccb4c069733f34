/*
 * Checks the growing memory stream and the chunk format written into it. A chunk is a
 * four-character code, a little-endian 32-bit size and its data; a list is a chunk whose data
 * starts with a type code and goes on with further chunks. The tests write with ChunkEncoding,
 * inspect the raw bytes by offset, then read them back through a juce::MemoryInputStream. The
 * encoding calls return 0 on success, and the readers return -1 for input that is cut short or
 * does not match.
 */
#include "VXD/storage/ChunkEncoding.h"
#include "VXD/storage/ChunkMemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
std::vector<uint8_t> Bytes (const ChunkMemoryStream& stream)
{
    return { stream.GetData(), stream.GetData() + stream.GetSize() };
}

uint32_t SizeAt (const std::vector<uint8_t>& bytes, size_t offset)
{
    // Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 as an
    // int would reach the sign bit. The caller must make sure that four bytes follow offset.
    return (uint32_t) bytes[offset] | ((uint32_t) bytes[offset + 1] << 8) | ((uint32_t) bytes[offset + 2] << 16)
         | ((uint32_t) bytes[offset + 3] << 24);
}

std::string Text (const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    return std::string (bytes.begin() + (std::ptrdiff_t) offset, bytes.begin() + (std::ptrdiff_t) (offset + count));
}
} // namespace

TEST (ChunkMemoryStreamTest, GrowsInStepsAndKeepsEveryByteInOrder)
{
    ChunkMemoryStream stream;
    EXPECT_EQ (stream.GetCapacity(), 32768u);

    std::vector<uint8_t> expected;
    // The pieces are 1, 2, 3 ... bytes long, so the loop ends after 447 writes with 100128 bytes.
    // That needs four steps, 131072 bytes, and leaves 30944 free.
    for (int piece = 0; expected.size() < 100000; ++piece)
    {
        std::vector<uint8_t> bytes ((size_t) (piece % 997 + 1));
        // The pattern depends on the offset where the piece starts, so a lost or misplaced piece
        // shows up in the comparison.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t) (expected.size() + i * 7);
        ASSERT_TRUE (stream.Write (bytes.data(), bytes.size()));
        expected.insert (expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ (Bytes (stream), expected);
    EXPECT_EQ (stream.GetPosition(), expected.size());
    EXPECT_EQ (stream.GetCapacity() % 32768u, 0u);
    EXPECT_LT (stream.GetCapacity() - expected.size(), 32768u) << "it grows by one step at a time";

    // Going back overwrites without changing the size; past the size is refused.
    ASSERT_TRUE (stream.Seek (10));
    const uint8_t patch[3] = { 1, 2, 3 };
    ASSERT_TRUE (stream.Write (patch, 3));
    EXPECT_EQ (stream.GetSize(), expected.size());
    EXPECT_EQ (stream.GetData()[11], 2);
    // The size itself is a valid position, because that is where the next write appends.
    EXPECT_TRUE (stream.Seek (stream.GetSize()));
    EXPECT_FALSE (stream.Seek (stream.GetSize() + 1));
    EXPECT_FALSE (stream.Write (nullptr, 4)) << "no bytes to copy";
}

TEST (ChunkEncodingTest, PathChunksArePaddedToAnEvenSizeAndReadBackWhole)
{
    struct Case
    {
        const char* name;
        juce::String path;
        uint32_t size;
        bool flag1, flag2;
    };
    // size leaves out the 8-byte header and counts two flag bytes, the UTF-8 bytes and a
    // terminator, rounded up to even. "a/b" needs 2 + 3 + 1 = 6; "a/bc" needs 7 and is padded to
    // 8. The path with umlauts has 19 characters but 21 bytes, hence 2 + 21 + 1 = 24.
    const Case cases[] = {
        { "three bytes", "a/b", 6, true, false },
        { "four bytes: one pad byte", "a/bc", 8, false, true },
        { "empty", "", 4, false, false },
        { "600 bytes", juce::String::repeatedString ("x", 600), 604, true, true },
        { "multi-byte characters", juce::String::fromUTF8 ("/Kl\xc3\xa4nge/Tr\xc3\xb6mmel.wav"), 24, true, false },
    };
    for (const Case& c : cases)
    {
        ChunkMemoryStream stream;
        ASSERT_EQ (ChunkEncoding::WritePathChunk (stream, c.path, c.flag1, c.flag2), 0) << c.name;
        const std::vector<uint8_t> bytes = Bytes (stream);
        ASSERT_EQ (bytes.size(), 8u + c.size) << c.name;
        EXPECT_EQ (Text (bytes, 0, 4), "Path") << c.name;
        EXPECT_EQ (SizeAt (bytes, 4), c.size) << c.name;
        EXPECT_EQ (c.size % 2, 0u) << c.name;
        EXPECT_EQ (bytes[8], c.flag1 ? 1 : 0) << c.name;
        EXPECT_EQ (bytes[9], c.flag2 ? 1 : 0) << c.name;
        EXPECT_EQ (bytes.back(), 0) << c.name;

        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        juce::String path;
        // The flags start as the opposite of what is expected, so a reader that leaves them alone
        // fails.
        bool flag1 = ! c.flag1, flag2 = ! c.flag2;
        ASSERT_EQ (ChunkEncoding::ReadPathChunk (in, path, flag1, flag2), 0) << c.name;
        EXPECT_EQ (path, c.path) << c.name;
        EXPECT_EQ (flag1, c.flag1) << c.name;
        EXPECT_EQ (flag2, c.flag2) << c.name;
        // The pad byte must be consumed as well, or the next chunk would be read one byte early.
        EXPECT_TRUE (in.isExhausted()) << c.name;
    }
    // The first character goes into the top byte of the code: 'P' is 0x50.
    EXPECT_EQ (MakeFourCC ("Path"), 0x50617468u);
    EXPECT_EQ (ChunkEncoding::pathCode, MakeFourCC ('P', 'a', 't', 'h'));
}

TEST (ChunkEncodingTest, ListsCountTheirTypeAndContent)
{
    ChunkMemoryStream stream;
    // Each open list needs its own position, because its size is known only when it ends. Nested
    // lists have to be ended from the inside out.
    size_t outer = 0, empty = 0, inner = 0;
    ASSERT_EQ (ChunkEncoding::BeginList (stream, MakeFourCC ("SPth"), outer), 0);
    ASSERT_EQ (ChunkEncoding::BeginList (stream, MakeFourCC ("Slot"), empty), 0);
    ASSERT_EQ (ChunkEncoding::EndList (stream, empty), 0);
    ASSERT_EQ (ChunkEncoding::BeginList (stream, MakeFourCC ("Slot"), inner), 0);
    const uint8_t head[4] = { 3, 0, 1, 0 };
    ASSERT_EQ (ChunkEncoding::WriteChunk (stream, MakeFourCC ("Head"), 4, head), 0);
    ASSERT_EQ (ChunkEncoding::WritePathChunk (stream, "abc", false, true), 0);
    ASSERT_EQ (ChunkEncoding::EndList (stream, inner), 0);
    ASSERT_EQ (ChunkEncoding::EndList (stream, outer), 0);
    EXPECT_EQ (stream.GetPosition(), stream.GetSize()) << "each end returns to the end";

    const std::vector<uint8_t> bytes = Bytes (stream);
    EXPECT_EQ (Text (bytes, 0, 4), "LIST");
    EXPECT_EQ (SizeAt (bytes, 4), bytes.size() - 8);
    EXPECT_EQ (Text (bytes, 8, 4), "SPth");
    EXPECT_EQ (SizeAt (bytes, 16), 4u) << "an empty list holds its type only";
    // The second Slot list starts at 12 + 12 = 24, so its size is at 28. It holds its type (4),
    // the Head chunk (8 + 4) and the Path chunk (8 + 2 + 3 + 1).
    EXPECT_EQ (SizeAt (bytes, 28), 4u + 12u + 14u);

    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    uint32_t size = 0;
    ASSERT_EQ (ChunkEncoding::ReadListHeader (in, MakeFourCC ("SPth"), size), 0);
    // Reading a list header also consumes the type, so the stream now stands at the first inner
    // chunk. The empty list has nothing more to skip, and the next header follows at once.
    ASSERT_EQ (ChunkEncoding::ReadListHeader (in, MakeFourCC ("Slot"), size), 0);
    EXPECT_EQ (size, 4u);
    ASSERT_EQ (ChunkEncoding::ReadListHeader (in, MakeFourCC ("Slot"), size), 0);
    uint8_t buffer[8] {};
    // size goes in as the room in the buffer and comes back as the size of the chunk's data.
    size = sizeof (buffer);
    ASSERT_EQ (ChunkEncoding::ReadChunk (in, MakeFourCC ("Head"), size, buffer), 0);
    EXPECT_EQ (size, 4u);
    EXPECT_EQ (buffer[0], 3);
    juce::String path;
    bool flag1 = true, flag2 = false;
    ASSERT_EQ (ChunkEncoding::ReadPathChunk (in, path, flag1, flag2), 0);
    EXPECT_EQ (path, "abc");
    EXPECT_FALSE (flag1);
    EXPECT_TRUE (flag2);
}

TEST (ChunkEncodingTest, ShortOrMismatchedInputIsRefused)
{
    ChunkMemoryStream stream;
    size_t list = 0;
    ChunkEncoding::BeginList (stream, MakeFourCC ("Slot"), list);
    ChunkEncoding::EndList (stream, list);
    const std::vector<uint8_t> slotList = Bytes (stream);

    ChunkMemoryStream pathStream;
    ChunkEncoding::WritePathChunk (pathStream, "/samples/kick.wav", true, false);
    const std::vector<uint8_t> path = Bytes (pathStream);

    auto readList = [] (const std::vector<uint8_t>& bytes, uint32_t type)
    {
        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        uint32_t size = 0;
        return ChunkEncoding::ReadListHeader (in, type, size);
    };
    auto readPath = [] (const std::vector<uint8_t>& bytes)
    {
        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        juce::String text = "left";
        bool a = false, b = false;
        const int result = ChunkEncoding::ReadPathChunk (in, text, a, b);
        EXPECT_TRUE (result == 0 || text == "left") << "a refused path leaves the text";
        return result;
    };
    auto withSize = [] (std::vector<uint8_t> bytes, uint32_t size)
    {
        for (int i = 0; i < 4; ++i)
            bytes[4 + (size_t) i] = (uint8_t) (size >> (8 * i));
        return bytes;
    };

    EXPECT_EQ (readList (slotList, MakeFourCC ("Slot")), 0);
    EXPECT_EQ (readList (slotList, MakeFourCC ("SPth")), -1) << "another list type";
    EXPECT_EQ (readList ({ slotList.begin(), slotList.begin() + 11 }, MakeFourCC ("Slot")), -1) << "11 bytes";
    EXPECT_EQ (readList (path, MakeFourCC ("Slot")), -1) << "not a list";

    EXPECT_EQ (readPath (path), 0);
    // The data is 2 + 17 + 1 = 20 bytes with no padding, so the byte cut off is the terminator.
    // The size field still says 20, and that alone makes the read fail.
    EXPECT_EQ (readPath ({ path.begin(), path.end() - 1 }), -1) << "the data ends early";
    EXPECT_EQ (readPath ({ path.begin(), path.begin() + 7 }), -1) << "the header ends early";
    EXPECT_EQ (readPath (slotList), -1) << "another code";
    EXPECT_EQ (readPath (withSize (path, 1)), -1) << "no room for the flags";
    EXPECT_EQ (readPath (withSize (path, 0xfffffff0u)), -1) << "a size far past the stream";

    // A path without its terminator ends with the chunk.
    std::vector<uint8_t> unterminated = withSize ({ 'P', 'a', 't', 'h', 0, 0, 0, 0, 1, 1, 'a', 'b' }, 4);
    // The size 4 covers two flags and two characters, so the text has to stop after 4 - 2 = 2
    // bytes.
    juce::MemoryInputStream in (unterminated.data(), unterminated.size(), false);
    juce::String text;
    bool a = false, b = false;
    ASSERT_EQ (ChunkEncoding::ReadPathChunk (in, text, a, b), 0);
    EXPECT_EQ (text, "ab");

    // A chunk larger than the caller's buffer is not read into it.
    juce::MemoryInputStream big (path.data(), path.size(), false);
    // The chunk holds 20 bytes and the buffer has room for 4. The nines show whether anything was
    // written before the refusal.
    uint8_t small[4] { 9, 9, 9, 9 };
    uint32_t size = sizeof (small);
    EXPECT_EQ (ChunkEncoding::ReadChunk (big, ChunkEncoding::pathCode, size, small), -1);
    EXPECT_EQ (small[0], 9);
    juce::MemoryInputStream other (path.data(), path.size(), false);
    // The chunk is whole here, and the different code is the reason for the refusal.
    EXPECT_EQ (ChunkEncoding::ExpectChunk (other, MakeFourCC ("MoId"), size), -1);
    juce::MemoryInputStream none (path.data(), 0, false);
    uint32_t code = 0;
    EXPECT_EQ (ChunkEncoding::ReadChunkHeader (none, code, size), -1);
}

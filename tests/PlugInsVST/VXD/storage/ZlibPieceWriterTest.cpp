/*
 * Checks a writer that compresses its input piece by piece into one zlib stream, and a cache that
 * lets later writes reuse pieces already compressed. Sample makes the input, Written runs it
 * through a writer and reports how many pieces had to be compressed, and zlib itself judges the
 * stream. The rule behind most tests is that the output depends on the input bytes alone: the way
 * they are handed over, the cache, known pieces and an offered older stream may change the work
 * done but not the result. Finish has to be called for a stream to be complete.
 */
#include "VXD/storage/ZlibBlock.h"
#include "VXD/storage/ZlibPieceCache.h"
#include "VXD/storage/ZlibPieceWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
constexpr size_t piece = ZlibPieceWriter::pieceBytes;

using Bytes = std::vector<uint8_t>;

/** Bytes of a kind: what the stored formats hold (steps of unset lanes with
    a few values, text) and what they never do (noise). */
enum class Kind
{
    steps,
    text,
    noise,
    zeros
};

// The same kind, size and seed give the same bytes on every call, which the tests that compare
// streams and count pieces rely on.
Bytes Sample (Kind kind, size_t size, unsigned seed = 1)
{
    Bytes bytes (size);
    std::mt19937 random (seed);
    for (size_t i = 0; i < size; ++i)
    {
        switch (kind)
        {
            case Kind::steps:
            {
                // -2.0 floats with now and then a trig or a lane value.
                const size_t at = i % 588;
                // The layout repeats every 588 bytes: 12 bytes that are zero except for byte 2,
                // then 144 groups of 00 00 00 C0, each a little-endian -2.0f. About one byte in
                // 5000 is then overwritten with a random one.
                bytes[i] = at < 12 ? (uint8_t) (at == 2 ? 128 : 0) : (uint8_t) ((at % 4 == 3) ? 0xC0 : 0);
                if (random() % 5000 == 0)
                    bytes[i] = (uint8_t) random();
                break;
            }
            case Kind::text:
            {
                static const char words[] = "<VstParam id=\"2044\" name=\"Drum 3 Aux 1 Send\" value=\"0.550000012\"/>\n";
                // The - 1 keeps the terminating zero of the literal out of the text. About one
                // character in 40 becomes a random digit, so the lines are alike but not equal.
                bytes[i] = (uint8_t) (random() % 40 == 0 ? '0' + random() % 10 : words[i % (sizeof (words) - 1)]);
                break;
            }
            case Kind::noise: bytes[i] = (uint8_t) random(); break;
            case Kind::zeros: bytes[i] = 0; break;
        }
    }
    return bytes;
}

// Writes all the data with one call and finishes the stream. The count is read after Finish
// because the last, partly filled piece may be compressed only then. Without a cache nothing is
// carried over from one call to the next.
Bytes Written (const Bytes& data, ZlibPieceCache* cache = nullptr, int* compressed = nullptr)
{
    juce::MemoryOutputStream out;
    {
        ZlibPieceWriter writer (out, cache);
        EXPECT_TRUE (writer.write (data.data(), data.size()));
        EXPECT_TRUE (writer.Finish());
        if (compressed != nullptr)
            *compressed = writer.GetCompressedCount();
    }
    const auto* begin = static_cast<const uint8_t*> (out.getData());
    return Bytes (begin, begin + out.getDataSize());
}

/** What zlib itself makes of the stream: the bytes, or nothing when it refuses it. */
bool ZlibInflates (const Bytes& stream, size_t expectedSize, Bytes& inflated)
{
    // The one spare byte lets a stream that is a byte too long show up as a wrong size, and keeps
    // the buffer from being empty when 0 bytes are expected.
    inflated.assign (expectedSize + 1, 0xAA);
    uLongf size = (uLongf) inflated.size();
    if (uncompress (inflated.data(), &size, stream.data(), (uLong) stream.size()) != Z_OK)
        return false;
    inflated.resize (size);
    return true;
}

size_t ZlibLevel9Size (const Bytes& data)
{
    // compressBound gives the worst case for this size, so compress2 cannot fail for lack of room.
    Bytes out (compressBound ((uLong) data.size()));
    uLongf size = (uLongf) out.size();
    EXPECT_EQ (compress2 (out.data(), &size, data.data(), (uLong) data.size(), 9), Z_OK);
    return size;
}
} // namespace

TEST (ZlibPieceWriterTest, EveryStreamIsOneZlibStreamThatZlibInflatesToTheInput)
{
    struct Case
    {
        Kind kind;
        size_t size;
    };
    // The sizes sit on both sides of a piece boundary: one byte less, exactly one piece, one byte
    // more. Size 0 must still give a valid stream, and noise covers data that does not shrink.
    const Case cases[] = {
        { Kind::steps, 0 },         { Kind::steps, 1 },          { Kind::text, 5 },
        { Kind::noise, 100 },       { Kind::steps, piece - 1 },  { Kind::steps, piece },
        { Kind::steps, piece + 1 }, { Kind::text, 2 * piece + 3 }, { Kind::noise, piece + 70000 },
        { Kind::zeros, 3 * piece + 17 },
    };
    for (const Case& c : cases)
    {
        const Bytes data = Sample (c.kind, c.size);
        const Bytes stream = Written (data);
        // A zlib stream has at least a 2-byte header and a 4-byte checksum; asserting this first
        // also keeps the two reads below in range.
        ASSERT_GE (stream.size(), 6u);
        EXPECT_EQ (stream[0], 0x78);
        EXPECT_EQ (stream[1], 0xDA) << "the header of level 9";
        Bytes inflated;
        ASSERT_TRUE (ZlibInflates (stream, c.size, inflated)) << c.size;
        EXPECT_TRUE (inflated == data) << c.size;

        // Our own reader takes it too, and stops at its end.
        juce::MemoryOutputStream file;
        file.write (stream.data(), stream.size());
        file.writeString ("after");
        juce::MemoryInputStream in (file.getData(), file.getDataSize(), false);
        juce::MemoryBlock read;
        ASSERT_EQ (ZlibBlock::Inflate (in, read, c.size + 10), ZlibBlock::Result::ok) << c.size;
        ASSERT_EQ (read.getSize(), c.size);
        EXPECT_TRUE (c.size == 0 || std::memcmp (read.getData(), data.data(), c.size) == 0) << c.size;
        EXPECT_EQ (in.readString(), "after");
    }
}

TEST (ZlibPieceWriterTest, PiecesCostLittleAgainstOneWholeLevel9Compression)
{
    // The pattern store of a project and a parameter list: within 5 % of what
    // zlib's level 9 makes of them whole.
    for (const Kind kind : { Kind::steps, Kind::text })
    {
        // Twelve whole pieces and a short one, so that the cost of the piece boundaries adds up
        // enough to be measured.
        const Bytes data = Sample (kind, 12 * piece + 1000);
        EXPECT_LE ((double) Written (data).size(), 1.05 * (double) ZlibLevel9Size (data)) << (int) kind;
    }
}

TEST (ZlibPieceWriterTest, HowTheInputIsHandedOverDoesNotChangeTheStream)
{
    const Bytes data = Sample (Kind::steps, 2 * piece + 5000);
    const Bytes whole = Written (data);
    // The steps make calls and pieces end at different places. With piece - 3 the second call
    // fills the last 3 bytes of the first piece and starts the next; with piece + 1 a single call
    // spans two pieces.
    for (const size_t step : { (size_t) 1, (size_t) 4096, piece - 3, piece + 1 })
    {
        juce::MemoryOutputStream out;
        ZlibPieceWriter writer (out);
        for (size_t at = 0; at < data.size(); at += step)
            ASSERT_TRUE (writer.write (data.data() + at, std::min (step, data.size() - at)));
        ASSERT_TRUE (writer.Finish());
        ASSERT_EQ (out.getDataSize(), whole.size()) << step;
        EXPECT_EQ (std::memcmp (out.getData(), whole.data(), whole.size()), 0) << step;
    }
}

TEST (ZlibPieceWriterTest, AStreamWrittenAgainCompressesOnlyThePiecesThatChanged)
{
    ZlibPieceCache cache;
    Bytes data = Sample (Kind::steps, 6 * piece + 300, 7);
    int compressed = 0;
    const Bytes first = Written (data, &cache, &compressed);
    // Six whole pieces and the tail of 300 bytes make 7.
    EXPECT_EQ (compressed, 7);

    const Bytes again = Written (data, &cache, &compressed);
    EXPECT_EQ (compressed, 0) << "nothing changed";
    EXPECT_TRUE (again == first);

    // One byte in the third piece and one in the last.
    data[2 * piece + 100] ^= 0x5A;
    data.back() ^= 0x01;
    const Bytes edited = Written (data, &cache, &compressed);
    EXPECT_EQ (compressed, 2);
    Bytes inflated;
    ASSERT_TRUE (ZlibInflates (edited, data.size(), inflated));
    EXPECT_TRUE (inflated == data);
    EXPECT_TRUE (edited == Written (data)) << "the same bytes as a stream compressed whole";
    // Five untouched pieces and two new ones are kept: a finished write drops the kept pieces that
    // it did not use, so the cache does not grow with every edit.
    EXPECT_EQ (cache.GetKeptCount(), 7u) << "the pieces of the old bytes are gone";
}

TEST (ZlibPieceWriterTest, EqualPiecesOfOneStreamAreCompressedOnce)
{
    // A default pattern store: every pattern alike.
    const Bytes pattern = Sample (Kind::steps, piece, 3);
    Bytes data;
    for (int p = 0; p < 8; ++p)
        data.insert (data.end(), pattern.begin(), pattern.end());
    int compressed = 0;
    // No cache is passed, so the writer must recognise the repeats within its own stream.
    const Bytes stream = Written (data, nullptr, &compressed);
    EXPECT_EQ (compressed, 1);
    Bytes inflated;
    ASSERT_TRUE (ZlibInflates (stream, data.size(), inflated));
    EXPECT_TRUE (inflated == data);
}

TEST (ZlibPieceWriterTest, KnownPiecesAreUsedAsTheyAreAndNeverDropped)
{
    const Bytes data = Sample (Kind::text, 2 * piece + 10, 5);
    ZlibPieceCache made;
    const Bytes stream = Written (data, &made);
    std::vector<Bytes> bytes;
    std::vector<ZlibPieceCache::KnownPiece> known;
    // The compressed bytes are copied out first and the pointers left null; they are filled in
    // below, once the vector has stopped growing.
    made.ForEachKept ([&] (const ZlibPieceCache::Key& key, std::span<const uint8_t> compressed) {
        bytes.emplace_back (compressed.begin(), compressed.end());
        known.push_back ({ key, nullptr, 0 });
    });
    ASSERT_EQ (known.size(), 3u);
    for (size_t i = 0; i < known.size(); ++i)
        known[i].data = bytes[i].data(), known[i].size = bytes[i].size();

    // The cache refers to the known bytes and does not copy them, so the vector that owns them has
    // to outlive it, as the order of declaration ensures here.
    ZlibPieceCache cache;
    cache.AddKnown (known);
    int compressed = -1;
    EXPECT_TRUE (Written (data, &cache, &compressed) == stream);
    EXPECT_EQ (compressed, 0);
    EXPECT_EQ (cache.GetKeptCount(), 0u) << "known pieces are not copied";
    // This unrelated stream would push out ordinary kept pieces; known ones must survive it.
    Written (Sample (Kind::noise, 1000), &cache);
    EXPECT_TRUE (Written (data, &cache, &compressed) == stream);
    EXPECT_EQ (compressed, 0) << "a stream that did not use them does not drop them";
}

TEST (ZlibPieceWriterTest, ARefusedOrUnfinishedStreamIsReportedAndKeepsTheCache)
{
    // A destination that takes the header and then no more.
    class Refusing final : public juce::OutputStream
    {
    public:
        // The count grows even when a write is refused. The 2-byte header brings it to 2 and
        // passes; whatever follows takes it past 2, and from then on no write succeeds.
        bool write (const void*, size_t count) override { return (taken += count) <= 2; }
        void flush() override {}
        juce::int64 getPosition() override { return (juce::int64) taken; }
        bool setPosition (juce::int64) override { return false; }
        size_t taken = 0;
    };
    ZlibPieceCache cache;
    const Bytes data = Sample (Kind::steps, piece + 10);
    const Bytes first = Written (data, &cache);
    {
        Refusing refusing;
        ZlibPieceWriter writer (refusing, &cache);
        // The result is not checked here: what matters is that the failure is known at the latest
        // when Finish is called.
        writer.write (data.data(), data.size());
        EXPECT_FALSE (writer.Finish());
        EXPECT_FALSE (writer.write ("x", 1)) << "nothing goes in after the end";
    }
    // Both pieces of the first write must still be cached, since the failed stream may not replace
    // them.
    int compressed = -1;
    EXPECT_TRUE (Written (data, &cache, &compressed) == first);
    EXPECT_EQ (compressed, 0) << "a failed stream drops nothing";

    // Without Finish the output stops after the last whole piece: zlib reads
    // it as cut short, never as whole.
    juce::MemoryOutputStream out;
    {
        // The writer goes out of scope without Finish, and its destructor must not complete the
        // stream on its own.
        ZlibPieceWriter writer (out);
        writer.write (data.data(), data.size());
    }
    const auto* begin = static_cast<const uint8_t*> (out.getData());
    Bytes inflated;
    EXPECT_FALSE (ZlibInflates (Bytes (begin, begin + out.getDataSize()), data.size(), inflated));
}

TEST (ZlibPieceWriterTest, TheStreamLastReadGivesItsPiecesToTheFirstWriteThatMissesOne)
{
    // A project loaded from its file, one pattern edited, then saved: only
    // the edited piece is compressed, though nothing was written before.
    Bytes data = Sample (Kind::steps, 5 * piece + 900, 11);
    // The stored stream is made before the edit and the expected one after it, both without a
    // cache. The edit falls in the fourth of six pieces.
    const Bytes stored = Written (data);
    data[3 * piece + 7] ^= 0x21;
    const Bytes expected = Written (data);

    struct Case
    {
        const char* what;
        Bytes offered;
        // A value of -1 marks the rows where the count depends on where the damage falls; they are
        // checked against a range instead.
        int compressed; // pieces the write compresses
    };
    Bytes damaged = stored;
    damaged[stored.size() / 3] ^= 0x40;
    // This stream holds the edited data itself, yet zlib wrote it without piece boundaries, so no
    // piece can be taken from it and all 6 are compressed.
    Bytes wholeAtOnce (compressBound ((uLong) data.size()));
    uLongf wholeSize = (uLongf) wholeAtOnce.size();
    ASSERT_EQ (compress2 (wholeAtOnce.data(), &wholeSize, data.data(), (uLong) data.size(), 9), Z_OK);
    wholeAtOnce.resize (wholeSize);
    const Case cases[] = {
        { "our own stream", stored, 1 },
        { "nothing", {}, 6 },
        { "a stream zlib wrote at once", wholeAtOnce, 6 },
        { "a stream with a damaged byte", damaged, -1 },
        { "a stream cut short", Bytes (stored.begin(), stored.begin() + (std::ptrdiff_t) (stored.size() / 2)), -1 },
        { "not a zlib stream", Bytes (100, 0xFF), 6 },
    };
    for (const Case& c : cases)
    {
        // Each case gets a new cache, so that any piece that is not compressed can only have come
        // from the offer.
        ZlibPieceCache cache;
        cache.Offer (c.offered);
        int compressed = 0;
        const Bytes stream = Written (data, &cache, &compressed);
        EXPECT_TRUE (stream == expected) << c.what;
        if (c.compressed >= 0)
        {
            EXPECT_EQ (compressed, c.compressed) << c.what;
        }
        else
        {
            // Whatever of it is whole is used, the rest compressed again.
            EXPECT_GE (compressed, 1) << c.what;
            // Fewer than 6 means that at least one piece was recovered from the damaged stream.
            EXPECT_LT (compressed, 6) << c.what;
        }
        EXPECT_EQ (cache.GetKeptCount(), 6u) << c.what << ": only the pieces the write used stay";
        EXPECT_TRUE (cache.TakeOffer().empty()) << c.what << ": the offer goes with the write";
    }
}

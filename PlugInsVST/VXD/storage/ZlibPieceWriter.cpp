#include "ZlibPieceWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace NORVELL_VEXEL
{
namespace
{
// The zlib header of a level-9 stream with a 32 KB window.
constexpr uint8_t streamHeader[] = { 0x78, 0xDA };
// A final block of fixed codes holding only its end code.
constexpr uint8_t finalBlock[] = { 0x03, 0x00 };
// The length and its complement of an empty stored block, after its byte-aligned header.
constexpr uint8_t emptyStoredLengths[] = { 0x00, 0x00, 0xFF, 0xFF };
constexpr int blockHeaderBits = 3;
// Marks in a stream that turn out not to end a piece, before it is taken as
// another make's: such bytes are rare inside deflate data.
constexpr int maxFalseMarks = 16;

bool IsZlibHeader (std::span<const uint8_t> stream) noexcept
{
    return stream.size() >= 2 && (stream[0] & 0x0F) == Z_DEFLATED && (stream[0] >> 4) <= 7 && (stream[1] & 0x20) == 0
           && ((stream[0] << 8) | stream[1]) % 31 == 0;
}

/** Where the last block of a raw deflate stream begins and where it ends, in
    bits from the stream's start, found by inflating it block by block. */
struct LastBlock
{
    size_t headerBit = 0;
    size_t endBit = 0;
};

bool FindLastBlock (const uint8_t* deflated, size_t size, size_t inflatedSize, LastBlock& found)
{
    z_stream stream {};
    if (inflateInit2 (&stream, -MAX_WBITS) != Z_OK)
        return false;
    unsigned char sink[65536];
    stream.next_in = const_cast<Bytef*> (deflated);
    stream.avail_in = (uInt) size;
    size_t blockStart = 0;
    bool ended = false;
    for (;;)
    {
        stream.next_out = sink;
        stream.avail_out = (uInt) sizeof (sink);
        const int status = inflate (&stream, Z_BLOCK);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        // Stopped at the end of a block: the low bits say how many bits of the
        // bytes taken are not used yet, bit 6 that it was the last block.
        if ((stream.data_type & 128) != 0)
        {
            const size_t boundary = (size - stream.avail_in) * 8 - (size_t) (stream.data_type & 63);
            if ((stream.data_type & 64) != 0)
            {
                found = { blockStart, boundary };
                ended = true;
                break;
            }
            blockStart = boundary;
        }
        if (status == Z_STREAM_END)
            break;
    }
    const bool whole = ended && stream.total_out == inflatedSize;
    inflateEnd (&stream);
    return whole;
}
} // namespace

ZlibPieceWriter::ZlibPieceWriter (juce::OutputStream& out, ZlibPieceCache* pieces)
    : destination (out), cache (pieces)
{
    if (cache == nullptr)
    {
        ownCache = std::make_unique<ZlibPieceCache>();
        cache = ownCache.get();
    }
    Emit (streamHeader, sizeof (streamHeader));
}

ZlibPieceWriter::~ZlibPieceWriter()
{
    if (compressor != nullptr)
        libdeflate_free_compressor (compressor);
}

bool ZlibPieceWriter::write (const void* data, size_t count)
{
    if (finished)
        return false;
    const auto* bytes = static_cast<const uint8_t*> (data);
    while (count > 0 && ! failed)
    {
        if (piece.empty())
            piece.resize (pieceBytes);
        const size_t step = std::min (count, pieceBytes - pieceUsed);
        std::memcpy (piece.data() + pieceUsed, bytes, step);
        pieceUsed += step;
        written += step;
        bytes += step;
        count -= step;
        if (pieceUsed == pieceBytes)
            EndPiece();
    }
    return ! failed;
}

void ZlibPieceWriter::EndPiece()
{
    if (pieceUsed == 0 || failed)
        return;
    const ZlibPieceCache::Key key = ZlibPieceCache::MakeKey (piece.data(), pieceUsed);
    adler = adler32_combine64 (adler, key.adler, (z_off64_t) pieceUsed);
    // At the first miss, the pieces of the stream last read come in.
    if (cache->Find (key, found)
        || (! std::exchange (offerTaken, true) && KeepPieces (cache->TakeOffer(), *cache) > 0 && cache->Find (key, found)))
    {
        Emit (found.data(), found.size());
    }
    else
    {
        if (compressor == nullptr)
            compressor = libdeflate_alloc_compressor (compressionLevel);
        std::vector<uint8_t> compressed;
        if (compressor != nullptr)
            compressed = DeflatePiece (*compressor, piece.data(), pieceUsed);
        if (compressed.empty())
        {
            failed = true;
            return;
        }
        ++compressedCount;
        Emit (compressed.data(), compressed.size());
        cache->Keep (key, std::move (compressed));
    }
    pieceUsed = 0;
}

bool ZlibPieceWriter::Finish()
{
    if (finished)
        return ! failed;
    EndPiece();
    finished = true;
    const uint8_t trailer[] = { (uint8_t) (adler >> 24), (uint8_t) (adler >> 16), (uint8_t) (adler >> 8), (uint8_t) adler };
    Emit (finalBlock, sizeof (finalBlock));
    Emit (trailer, sizeof (trailer));
    if (! failed)
        cache->EndStream();
    piece = {};
    return ! failed;
}

void ZlibPieceWriter::Emit (const void* bytes, size_t count)
{
    if (! failed && count > 0 && ! destination.write (bytes, count))
        failed = true;
}

int ZlibPieceWriter::KeepPieces (std::span<const uint8_t> stream, ZlibPieceCache& cache)
{
    if (! IsZlibHeader (stream))
        return 0;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr)
        return 0;
    // A piece ends at an empty stored block's lengths. Ended by a final block
    // of our own, it must inflate alone, consume exactly its bytes and give a
    // piece's worth (the last piece less): then it is a piece that can stand
    // anywhere in a stream, whatever its bytes.
    std::vector<uint8_t> candidate;
    std::vector<uint8_t> inflated (pieceBytes);
    size_t start = sizeof (streamHeader);
    int kept = 0, falseMarks = 0;
    for (size_t at = start; at + sizeof (emptyStoredLengths) <= stream.size(); ++at)
    {
        if (std::memcmp (stream.data() + at, emptyStoredLengths, sizeof (emptyStoredLengths)) != 0)
            continue;
        const size_t end = at + sizeof (emptyStoredLengths);
        candidate.assign (stream.begin() + (std::ptrdiff_t) start, stream.begin() + (std::ptrdiff_t) end);
        candidate.insert (candidate.end(), std::begin (finalBlock), std::end (finalBlock));
        size_t taken = 0, size = 0;
        const auto status = libdeflate_deflate_decompress_ex (inflater, candidate.data(), candidate.size(), inflated.data(),
                                                             inflated.size(), &taken, &size);
        if (status == LIBDEFLATE_SUCCESS && taken == candidate.size() && size > 0)
        {
            candidate.resize (candidate.size() - sizeof (finalBlock));
            cache.Keep (ZlibPieceCache::MakeKey (inflated.data(), size), std::move (candidate), false);
            ++kept;
            start = end;
            falseMarks = 0;
            if (size < pieceBytes)
                break; // the last piece
        }
        else if (status == LIBDEFLATE_INSUFFICIENT_SPACE || ++falseMarks > maxFalseMarks)
        {
            break; // not pieces of ours
        }
    }
    libdeflate_free_decompressor (inflater);
    return kept;
}

std::vector<uint8_t> ZlibPieceWriter::DeflatePiece (libdeflate_compressor& deflater, const uint8_t* data, size_t size)
{
    // The compressor makes a whole raw stream; its last block is made a
    // middle one and an empty stored block follows it, as a full flush ends.
    std::vector<uint8_t> out (libdeflate_deflate_compress_bound (&deflater, size));
    const size_t deflated = libdeflate_deflate_compress (&deflater, data, size, out.data(), out.size());
    LastBlock last;
    if (deflated == 0 || ! FindLastBlock (out.data(), deflated, size, last))
        return {};

    out.resize ((last.endBit + 7) / 8);
    out[last.headerBit / 8] &= (uint8_t) ~(1u << (last.headerBit % 8));
    const size_t usedBits = last.endBit % 8;
    if (usedBits != 0)
        out.back() &= (uint8_t) ((1u << usedBits) - 1);
    // The stored block's header bits are zeros: they fit in the last byte's
    // free bits or take a byte of their own; its lengths start at a byte.
    if (usedBits == 0 || 8 - usedBits < blockHeaderBits)
        out.push_back (0);
    out.insert (out.end(), std::begin (emptyStoredLengths), std::end (emptyStoredLengths));
    out.shrink_to_fit();
    return out;
}

} // namespace NORVELL_VEXEL

#pragma once

#include "ZlibPieceCache.h"

#include "VXD/formats/PatternStreamLayout.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

struct libdeflate_compressor;

namespace NORVELL_VEXEL
{
/** Writes what it is given as one zlib stream (RFC 1950, header 0x78 0xDA)
    in pieces: every `pieceBytes` of the input are deflated alone at level 9
    and end at a full flush (an empty stored block), so a piece's compressed
    bytes do not depend on what came before it and can be kept and used again
    (ZlibPieceCache) wherever the same bytes come again, in this stream or a
    later one. The stream ends with an empty final block and the Adler-32 of
    the whole, made from the pieces' own. Where the pieces are cut depends
    only on the input's offsets, never on how the input was handed over.

    The stream is whole only after Finish; without it the output stops after
    the last whole piece. */
class ZlibPieceWriter final : public juce::OutputStream
{
public:
    /** One stored pattern: the pattern store, the bulk of every project, is
        periodic at this length, so the patterns of a default store make
        equal pieces, and an edit of one pattern changes one or two pieces. */
    static constexpr size_t pieceBytes = PatternStreamLayout::PatternBytes (PatternStreamLayout::currentVersion);
    static constexpr int compressionLevel = 9;

    /** Without a cache, the writer keeps the pieces of its own stream. */
    explicit ZlibPieceWriter (juce::OutputStream& destination, ZlibPieceCache* cache = nullptr);
    ~ZlibPieceWriter() override;

    bool write (const void* data, size_t count) override;
    /** Ends the stream; false when the destination refused bytes or a piece
        could not be compressed (then or before). */
    bool Finish();
    /** How many pieces this stream had to compress (the others were kept). */
    int GetCompressedCount() const noexcept { return compressedCount; }

    /** Takes the pieces of a zlib stream that a writer like this one wrote
        into the cache, each by the bytes it inflates to alone; a stream of
        another make gives none. Returns how many were taken. */
    static int KeepPieces (std::span<const uint8_t> stream, ZlibPieceCache& cache);

    /** A piece's deflate data without a final block, ending byte-aligned with
        an empty stored block; empty when it cannot be made. */
    static std::vector<uint8_t> DeflatePiece (libdeflate_compressor& compressor, const uint8_t* data, size_t size);

    /** A stream's whole deflate data is read: nothing more is written to it. */
    void flush() override {}
    juce::int64 getPosition() override { return (juce::int64) written; }
    bool setPosition (juce::int64) override { return false; }

private:
    void EndPiece();
    void Emit (const void* bytes, size_t count);

    juce::OutputStream& destination;
    ZlibPieceCache* cache;
    std::unique_ptr<ZlibPieceCache> ownCache;
    libdeflate_compressor* compressor = nullptr;
    std::vector<uint8_t> piece;
    std::vector<uint8_t> found; // a kept piece's bytes, on their way out
    size_t pieceUsed = 0;
    uint64_t written = 0;
    unsigned long adler = 1;
    int compressedCount = 0;
    bool failed = false;
    bool finished = false;
    bool offerTaken = false;
};

} // namespace NORVELL_VEXEL

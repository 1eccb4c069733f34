#pragma once

#include "ZlibPieceWriter.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** zlib streams (RFC 1950) inside our stored formats: written in pieces
    at level 9 (ZlibPieceWriter), and read by a reader that stops exactly at
    the end of the stream, so that what follows a compressed part in the same
    file or chunk can still be read. Any valid zlib stream is read, whoever
    wrote it. */
class ZlibBlock
{
public:
    enum class Result
    {
        ok,
        notCompressed, // no zlib header at the position
        truncated,     // the source ended inside the stream
        corrupt,       // bad data or checksum
        tooLarge       // the inflated size passes the limit
    };

    /** Writes `size` bytes as one zlib stream to `out`, its pieces through
        the cache when there is one. */
    static bool Deflate (const void* data, size_t size, juce::OutputStream& out, ZlibPieceCache* cache = nullptr);

    /** Writes what `write` (a callable taking a juce::OutputStream& and giving
        true when it wrote everything) puts into its stream as one zlib stream
        to `out`, without ever holding it whole: the same bytes as `Deflate`
        of all it wrote. */
    template <typename Write>
    static bool DeflateFrom (juce::OutputStream& out, Write&& write, ZlibPieceCache* cache = nullptr)
    {
        ZlibPieceWriter compressor (out, cache);
        return write (static_cast<juce::OutputStream&> (compressor)) && compressor.Finish();
    }

    /** Inflates one zlib stream from the source's position into `out` (which
        is replaced). On success the source is left just after the stream's
        last byte; on failure its position is undefined. */
    static Result Inflate (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes);

    /** Takes a block that a read inflated into back once it is done with:
        the next large read fills the same pages. A project's data part is
        some 38 MB, and touching that many fresh pages costs about as much as
        inflating into them. One block is kept, the largest. */
    static void KeepRoom (juce::MemoryBlock&& block) noexcept;
    /** Lets the kept block go (the last instance has closed). */
    static void ReleaseRoom() noexcept;

    /** A short text for a result, for messages. */
    static const char* Describe (Result result) noexcept;

    ZlibBlock() = delete;

private:

    /** zlib's reader, a piece of input at a time: for the streams that the
        whole-buffer reader refuses, whose reason it tells apart. */
    static Result InflateInSteps (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes);
};

/** An inflated block whose room goes back to ZlibBlock when it is let go. */
class InflatedBytes : public juce::MemoryBlock
{
public:
    InflatedBytes() = default;
    InflatedBytes (InflatedBytes&& other) noexcept { swapWith (other); }
    InflatedBytes& operator= (InflatedBytes&& other) noexcept
    {
        if (this != &other)
        {
            GiveBack();
            swapWith (other);
        }
        return *this;
    }
    ~InflatedBytes() { GiveBack(); }

private:
    void GiveBack() noexcept
    {
        juce::MemoryBlock block;
        block.swapWith (*this);
        ZlibBlock::KeepRoom (std::move (block));
    }
};

} // namespace NORVELL_VEXEL

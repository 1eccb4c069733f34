#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** zlib streams (RFC 1950) inside our stored formats: the toolkit's
    compressor at level 9 for writing, and a bounded reader of our own that
    stops exactly at the end of the stream, so that what follows a compressed
    part in the same file or chunk can still be read. */
class ZlibBlock
{
public:
    static constexpr int compressionLevel = 9;

    enum class Result
    {
        ok,
        notCompressed, // no zlib header at the position
        truncated,     // the source ended inside the stream
        corrupt,       // bad data or checksum
        tooLarge       // the inflated size passes the limit
    };

    /** Writes `size` bytes as one zlib stream at level 9 to `out`. */
    static bool Deflate (const void* data, size_t size, juce::OutputStream& out);

    /** Writes what `write` (a callable taking a juce::OutputStream& and giving
        true when it wrote everything) puts into its stream as one zlib stream
        at level 9 to `out`, without ever holding it whole: the same bytes as
        `Deflate` of all it wrote. */
    template <typename Write>
    static bool DeflateFrom (juce::OutputStream& out, Write&& write)
    {
        // Window bits 0: the toolkit's default of 15 with the zlib wrapper (header 0x78 0xDA at level 9).
        juce::GZIPCompressorOutputStream compressor (out, compressionLevel, 0);
        if (! write (static_cast<juce::OutputStream&> (compressor)))
            return false;
        compressor.flush();
        return true;
    }

    /** Inflates one zlib stream from the source's position into `out` (which
        is replaced). On success the source is left just after the stream's
        last byte; on failure its position is undefined. */
    static Result Inflate (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes);

    /** A short text for a result, for messages. */
    static const char* Describe (Result result) noexcept;

    ZlibBlock() = delete;
};

} // namespace NORVELL_VEXEL

#include "ZlibBlock.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace NORVELL_VEXEL
{
bool ZlibBlock::Deflate (const void* data, size_t size, juce::OutputStream& out)
{
    return DeflateFrom (out, [data, size] (juce::OutputStream& compressor) {
        return size == 0 || compressor.write (data, size);
    });
}

ZlibBlock::Result ZlibBlock::Inflate (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes)
{
    out.reset();
    z_stream stream {};
    if (inflateInit2 (&stream, 15) != Z_OK)
        return Result::corrupt;

    constexpr int inputChunk = 16384;
    constexpr size_t firstOutputBytes = 65536;
    unsigned char input[inputChunk];
    // Inflated straight into the result, its room doubled as it fills: a
    // whole project's data part grows in a few steps instead of many copies.
    juce::MemoryBlock inflated (std::min (firstOutputBytes, maxBytes));
    size_t used = 0;
    bool anyInput = false;
    Result result = Result::truncated;

    for (;;)
    {
        if (stream.avail_in == 0)
        {
            const int got = source.read (input, inputChunk);
            if (got <= 0)
                break; // the source ended before the stream did
            stream.next_in = input;
            stream.avail_in = (uInt) got;
        }

        if (used == inflated.getSize())
        {
            if (used >= maxBytes)
            {
                // Full: one more byte out means the stream is too large.
                unsigned char probe = 0;
                stream.next_out = &probe;
                stream.avail_out = 1;
                const int status = inflate (&stream, Z_NO_FLUSH);
                if (stream.avail_out == 0)
                {
                    result = Result::tooLarge;
                    break;
                }
                if (status == Z_STREAM_END)
                {
                    source.setPosition (source.getPosition() - (juce::int64) stream.avail_in);
                    result = Result::ok;
                    break;
                }
                if (status != Z_OK && status != Z_BUF_ERROR)
                {
                    result = Result::corrupt;
                    break;
                }
                anyInput = true;
                continue;
            }
            inflated.setSize (std::min (maxBytes, std::max (used * 2, firstOutputBytes)));
        }

        const size_t room = std::min<size_t> (inflated.getSize() - used, std::numeric_limits<uInt>::max());
        stream.next_out = static_cast<unsigned char*> (inflated.getData()) + used;
        stream.avail_out = (uInt) room;
        const int status = inflate (&stream, Z_NO_FLUSH);
        used += room - stream.avail_out;

        if (status == Z_STREAM_END)
        {
            // Give back what was read past the end of the stream.
            source.setPosition (source.getPosition() - (juce::int64) stream.avail_in);
            result = Result::ok;
            break;
        }
        if (status == Z_DATA_ERROR && ! anyInput && stream.total_out == 0)
        {
            result = Result::notCompressed;
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR)
        {
            result = Result::corrupt;
            break;
        }
        anyInput = true;
    }
    inflateEnd (&stream);
    if (result == Result::ok)
    {
        inflated.setSize (used);
        out.swapWith (inflated);
    }
    return result;
}

const char* ZlibBlock::Describe (Result result) noexcept
{
    switch (result)
    {
        case Result::ok:            return "ok";
        case Result::notCompressed: return "not compressed";
        case Result::truncated:     return "truncated";
        case Result::corrupt:       return "corrupt";
        case Result::tooLarge:      return "too large";
    }
    return "unknown";
}

} // namespace NORVELL_VEXEL

#include "ZlibBlock.h"

#include <zlib.h>

namespace NORVELL_VEXEL
{
bool ZlibBlock::Deflate (const void* data, size_t size, juce::OutputStream& out)
{
    // Window bits 0: the toolkit's default of 15 with the zlib wrapper (header 0x78 0xDA at level 9).
    juce::GZIPCompressorOutputStream compressor (out, compressionLevel, 0);
    if (size > 0 && ! compressor.write (data, size))
        return false;
    compressor.flush();
    return true;
}

ZlibBlock::Result ZlibBlock::Inflate (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes)
{
    out.reset();
    z_stream stream {};
    if (inflateInit2 (&stream, 15) != Z_OK)
        return Result::corrupt;

    constexpr int inputChunk = 16384;
    constexpr size_t outputChunk = 65536;
    unsigned char input[inputChunk];
    unsigned char output[outputChunk];
    juce::MemoryOutputStream inflated;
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

        stream.next_out = output;
        stream.avail_out = (uInt) outputChunk;
        const int status = inflate (&stream, Z_NO_FLUSH);
        const size_t produced = outputChunk - stream.avail_out;
        if (produced > 0)
        {
            if (inflated.getDataSize() + produced > maxBytes)
            {
                result = Result::tooLarge;
                break;
            }
            inflated.write (output, produced);
        }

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
        out = inflated.getMemoryBlock();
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

#include "ZlibBlock.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>

namespace NORVELL_VEXEL
{
bool ZlibBlock::Deflate (const void* data, size_t size, juce::OutputStream& out, ZlibPieceCache* cache)
{
    return DeflateFrom (
        out, [data, size] (juce::OutputStream& compressor) { return size == 0 || compressor.write (data, size); }, cache);
}

namespace
{
// Smaller blocks are not worth keeping: their pages are few.
constexpr size_t smallestKeptRoom = (size_t) 1 << 20;

struct Room
{
    std::mutex lock;
    juce::MemoryBlock block;
};

Room& KeptRoom()
{
    static Room room;
    return room;
}

void TakeRoom (juce::MemoryBlock& block) noexcept
{
    Room& room = KeptRoom();
    const std::lock_guard<std::mutex> guard (room.lock);
    block.swapWith (room.block);
}

/** The most compressed bytes a stream of `maxBytes` can take: all of them in stored blocks. */
size_t InputLimit (size_t maxBytes) noexcept
{
    return maxBytes + maxBytes / 1024 + 4096;
}

/** The whole stream in one call, where the source's bytes are in memory:
    false when that could not be tried or did not work out (the careful
    reader then says why). */
bool InflateWhole (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes, ZlibBlock::Result& result)
{
    const juce::int64 start = source.getPosition();
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    juce::MemoryBlock readIn;
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&source))
    {
        const auto size = memory->getDataSize();
        if (start < 0 || (size_t) start > size)
            return false;
        input = static_cast<const uint8_t*> (memory->getData()) + start;
        inputSize = size - (size_t) start;
    }
    else
    {
        source.readIntoMemoryBlock (readIn, (juce::int64) InputLimit (maxBytes));
        input = static_cast<const uint8_t*> (readIn.getData());
        inputSize = readIn.getSize();
    }

    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (decompressor == nullptr)
        return false;
    // Room for the limit is only address space: the pages the stream fills
    // are all that is ever touched, and the rest is given back.
    juce::MemoryBlock inflated;
    TakeRoom (inflated);
    size_t used = 0, taken = 0;
    libdeflate_result status = LIBDEFLATE_BAD_DATA;
    try
    {
        inflated.setSize (std::max<size_t> (maxBytes, 1));
        status = libdeflate_zlib_decompress_ex (decompressor, input, inputSize, inflated.getData(), maxBytes, &taken, &used);
    }
    catch (const std::bad_alloc&)
    {
    }
    libdeflate_free_decompressor (decompressor);

    if (status == LIBDEFLATE_SUCCESS && used < smallestKeptRoom)
    {
        // A small result gets a block of its own; the room stays for a large one.
        out.replaceAll (inflated.getData(), used);
    }
    else if (status == LIBDEFLATE_SUCCESS)
    {
        inflated.setSize (used);
        out.swapWith (inflated);
    }
    // A stream that failed may have filled the whole room: it goes.
    if (status == LIBDEFLATE_SUCCESS)
        ZlibBlock::KeepRoom (std::move (inflated));

    if (status == LIBDEFLATE_INSUFFICIENT_SPACE)
    {
        result = ZlibBlock::Result::tooLarge;
        return true;
    }
    source.setPosition (start + (status == LIBDEFLATE_SUCCESS ? (juce::int64) taken : 0));
    if (status != LIBDEFLATE_SUCCESS)
        return false;
    result = ZlibBlock::Result::ok;
    return true;
}
} // namespace

ZlibBlock::Result ZlibBlock::Inflate (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes)
{
    out.reset();
    Result whole = Result::corrupt;
    if (InflateWhole (source, out, maxBytes, whole))
        return whole;
    return InflateInSteps (source, out, maxBytes);
}

ZlibBlock::Result ZlibBlock::InflateInSteps (juce::InputStream& source, juce::MemoryBlock& out, size_t maxBytes)
{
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

void ZlibBlock::KeepRoom (juce::MemoryBlock&& block) noexcept
{
    if (block.getData() == nullptr || block.getSize() < smallestKeptRoom)
        return;
    Room& room = KeptRoom();
    const std::lock_guard<std::mutex> guard (room.lock);
    if (block.getSize() > room.block.getSize())
        room.block.swapWith (block);
}

void ZlibBlock::ReleaseRoom() noexcept
{
    juce::MemoryBlock released;
    TakeRoom (released);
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

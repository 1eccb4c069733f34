/*
 * Turns chunks into bytes in a ChunkMemoryStream and reads them back from a juce::InputStream.
 * Writers and readers go through the same byte helpers, codes with the high byte first and sizes
 * with the low byte first, so the layout does not depend on the machine. BeginList and EndList
 * work as a pair: the first leaves a zero size and hands out its place, the second fills it in
 * once the content is written. Readers consume what they read even when they then refuse it, and
 * do not seek back.
 */
#include "ChunkEncoding.h"

#include <cstring>
#include <limits>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
void PutCode (uint8_t* out, uint32_t code) noexcept
{
    out[0] = (uint8_t) (code >> 24);
    out[1] = (uint8_t) (code >> 16);
    out[2] = (uint8_t) (code >> 8);
    out[3] = (uint8_t) code;
}

void PutSize (uint8_t* out, uint32_t size) noexcept
{
    out[0] = (uint8_t) size;
    out[1] = (uint8_t) (size >> 8);
    out[2] = (uint8_t) (size >> 16);
    out[3] = (uint8_t) (size >> 24);
}

uint32_t GetCode (const uint8_t* in) noexcept
{
    // Each byte is widened before its shift, since a plain uint8_t becomes a signed int and a
    // first byte of 128 or more would reach the sign bit. Bytes 50 61 74 68 give 0x50617468.
    return ((uint32_t) in[0] << 24) | ((uint32_t) in[1] << 16) | ((uint32_t) in[2] << 8) | (uint32_t) in[3];
}

uint32_t GetSize (const uint8_t* in) noexcept
{
    return (uint32_t) in[0] | ((uint32_t) in[1] << 8) | ((uint32_t) in[2] << 16) | ((uint32_t) in[3] << 24);
}

bool ReadExactly (juce::InputStream& stream, void* buffer, size_t count)
{
    if (count == 0)
        return true;
    // read takes an int, so a larger count would not survive the cast below.
    if (count > (size_t) std::numeric_limits<int>::max())
        return false;
    return stream.read (buffer, (int) count) == (int) count;
}

/** False when the stream says it holds fewer than `count` more bytes (streams
    that cannot tell are read and found short instead). */
bool MayHold (juce::InputStream& stream, uint32_t count)
{
    const juce::int64 remaining = stream.getNumBytesRemaining();
    return remaining < 0 || (juce::uint64) remaining >= count;
}
} // namespace

int ChunkEncoding::WriteChunk (ChunkMemoryStream& stream, uint32_t code, uint32_t size, const void* data)
{
    if (size > 0 && data == nullptr)
        return -1;
    uint8_t header[headerBytes];
    PutCode (header, code);
    PutSize (header + 4, size);
    // Write accepts a zero count before it looks at the pointer, so an empty chunk with null data
    // is just its header.
    if (! stream.Write (header, sizeof (header)) || ! stream.Write (data, size))
        return -1;
    return 0;
}

int ChunkEncoding::BeginList (ChunkMemoryStream& stream, uint32_t listType, size_t& sizePosition)
{
    uint8_t header[listHeaderBytes];
    PutCode (header, listCode);
    PutSize (header + 4, 0);
    PutCode (header + 8, listType);
    // Taken before the write, which moves the position on; the size field lies 4 bytes further,
    // behind the code.
    const size_t start = stream.GetPosition();
    if (! stream.Write (header, sizeof (header)))
        return -1;
    sizePosition = start + 4;
    return 0;
}

int ChunkEncoding::EndList (ChunkMemoryStream& stream, size_t sizePosition)
{
    const size_t end = stream.GetPosition();
    // The first test keeps the unsigned subtractions after it from wrapping. The 4 bytes taken off
    // are the size field, which does not count itself.
    if (sizePosition > end || end - sizePosition < 4 || end - sizePosition - 4 > ChunkMemoryStream::maxBytes)
        return -1;
    uint8_t size[4];
    // A list begun at 0 that holds one chunk with 6 data bytes ends at 26; 26 - 4 - 4 gives 18,
    // the type's 4 bytes and the chunk's 14.
    PutSize (size, (uint32_t) (end - sizePosition - 4));
    if (! stream.Seek (sizePosition) || ! stream.Write (size, sizeof (size)) || ! stream.Seek (end))
        return -1;
    return 0;
}

int ChunkEncoding::WritePathChunk (ChunkMemoryStream& stream, const juce::String& path, bool flag1, bool flag2)
{
    const char* text = path.toRawUTF8();
    const size_t textBytes = std::strlen (text);
    // The 2 stands for the terminator and a possible padding byte; the test comes before
    // PathChunkSize narrows the sum to 32 bits.
    if (textBytes + pathFlagBytes + 2 > ChunkMemoryStream::maxBytes)
        return -1;
    // Texts of 4 and of 5 bytes both give 8: 2 + 5 + 1 and 2 + 6 + 0.
    const uint32_t size = PathChunkSize (textBytes);
    std::vector<uint8_t> data (size, 0);
    data[0] = flag1 ? 1 : 0;
    data[1] = flag2 ? 1 : 0;
    std::memcpy (data.data() + pathFlagBytes, text, textBytes);
    return WriteChunk (stream, pathCode, size, data.data());
}

int ChunkEncoding::ReadChunkHeader (juce::InputStream& stream, uint32_t& code, uint32_t& size)
{
    uint8_t header[headerBytes];
    if (! ReadExactly (stream, header, sizeof (header)))
        return -1;
    code = GetCode (header);
    size = GetSize (header + 4);
    return 0;
}

int ChunkEncoding::ReadChunk (juce::InputStream& stream, uint32_t expectedCode, uint32_t& size, void* buffer)
{
    // size is both input and output, and keeps the caller's capacity when the call fails.
    const uint32_t capacity = size;
    uint32_t code = 0, chunkSize = 0;
    if (ReadChunkHeader (stream, code, chunkSize) != 0 || code != expectedCode || chunkSize > capacity
        || (chunkSize > 0 && buffer == nullptr))
        return -1;
    if (! ReadExactly (stream, buffer, chunkSize))
        return -1;
    size = chunkSize;
    return 0;
}

int ChunkEncoding::ExpectChunk (juce::InputStream& stream, uint32_t expectedCode, uint32_t& size)
{
    uint32_t code = 0, chunkSize = 0;
    if (ReadChunkHeader (stream, code, chunkSize) != 0 || code != expectedCode)
        return -1;
    size = chunkSize;
    return 0;
}

int ChunkEncoding::ReadListHeader (juce::InputStream& stream, uint32_t expectedType, uint32_t& size)
{
    uint8_t header[listHeaderBytes];
    if (! ReadExactly (stream, header, sizeof (header)))
        return -1;
    if (GetCode (header) != listCode || GetCode (header + 8) != expectedType)
        return -1;
    size = GetSize (header + 4);
    return 0;
}

int ChunkEncoding::ReadPathChunk (juce::InputStream& stream, juce::String& path, bool& flag1, bool& flag2)
{
    uint32_t size = 0;
    // The lower bound guarantees both flag bytes, and MayHold refuses an overlong size before
    // memory is taken for it.
    if (ExpectChunk (stream, pathCode, size) != 0 || size < pathFlagBytes || size > maxPathChunkBytes
        || ! MayHold (stream, size))
        return -1;
    std::vector<char> data (size + 1, 0);
    if (! ReadExactly (stream, data.data(), size))
        return -1;
    flag1 = data[0] != 0;
    flag2 = data[1] != 0;
    // The extra zero behind the data ends a text that lacks its terminator.
    path = juce::String::fromUTF8 (data.data() + pathFlagBytes, (int) std::strlen (data.data() + pathFlagBytes));
    return 0;
}

} // namespace NORVELL_VEXEL

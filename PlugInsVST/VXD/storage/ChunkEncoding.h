#pragma once

#include "ChunkMemoryStream.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The code of four bytes in reading order ("Path" is 0x50617468). */
constexpr uint32_t MakeFourCC (char a, char b, char c, char d) noexcept
{
    return ((uint32_t) (uint8_t) a << 24) | ((uint32_t) (uint8_t) b << 16) | ((uint32_t) (uint8_t) c << 8)
         | (uint32_t) (uint8_t) d;
}

/** The code of the first four characters of a text. */
constexpr uint32_t MakeFourCC (const char (&text)[5]) noexcept { return MakeFourCC (text[0], text[1], text[2], text[3]); }

/** Chunks in the manner of RIFF, as the sample paths of a project are kept.
    A chunk is a four-character code (its bytes in reading order) and the size
    of its data as a 32-bit little-endian integer, then the data. A list is
    "LIST", its size (the list type and everything after it), then the list
    type. A "Path" chunk holds two flag bytes and a zero-terminated UTF-8 path,
    padded to an even size.

    Writers return 0, or -1 when the buffer cannot grow. Readers return 0, or
    -1 when the stream delivers fewer bytes than asked or a code does not
    match; sizes come from outside, so none is used before it is checked
    against what the stream still holds. */
struct ChunkEncoding
{
    static constexpr int headerBytes = 8;
    static constexpr int listHeaderBytes = 12;
    static constexpr int pathFlagBytes = 2;
    /** A path chunk larger than this is refused without reading it: no path
        on any system comes near it. */
    static constexpr uint32_t maxPathChunkBytes = 65536;

    static constexpr uint32_t listCode = MakeFourCC ("LIST");
    static constexpr uint32_t pathCode = MakeFourCC ("Path");

    /** Size of the "Path" data for a text of `textBytes` UTF-8 bytes (without terminator). */
    static constexpr uint32_t PathChunkSize (size_t textBytes) noexcept
    {
        const size_t withTerminator = textBytes + 1;
        return (uint32_t) (pathFlagBytes + withTerminator + (withTerminator % 2));
    }

    // Writing into a chunk buffer.
    static int WriteChunk (ChunkMemoryStream& stream, uint32_t code, uint32_t size, const void* data);
    /** A list header with size 0; `sizePosition` gets the place of its size field. */
    static int BeginList (ChunkMemoryStream& stream, uint32_t listType, size_t& sizePosition);
    /** Fills in the size of the list begun at `sizePosition` (everything from
        its type to the current position) and returns to the position. */
    static int EndList (ChunkMemoryStream& stream, size_t sizePosition);
    static int WritePathChunk (ChunkMemoryStream& stream, const juce::String& path, bool flag1, bool flag2);

    // Reading from a stream.
    static int ReadChunkHeader (juce::InputStream& stream, uint32_t& code, uint32_t& size);
    /** A header and, when its code is `expectedCode` and its size fits
        `size` (in: the buffer's size, out: the chunk's), its data. */
    static int ReadChunk (juce::InputStream& stream, uint32_t expectedCode, uint32_t& size, void* buffer);
    /** A header whose code must be `expectedCode`; `size` gets its size. */
    static int ExpectChunk (juce::InputStream& stream, uint32_t expectedCode, uint32_t& size);
    /** A list header whose type must be `expectedType`; `size` gets its size. */
    static int ReadListHeader (juce::InputStream& stream, uint32_t expectedType, uint32_t& size);
    /** A "Path" chunk: any non-zero flag byte reads as true; the path is the
        text up to its first zero byte. */
    static int ReadPathChunk (juce::InputStream& stream, juce::String& path, bool& flag1, bool& flag2);

    ChunkEncoding() = delete;
};

} // namespace NORVELL_VEXEL

#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace vexel_test
{
/** Bytes of a stored blob built by hand, for the readers' tests: a head,
    little-endian words, and whole records. */
class BlobBytes
{
public:
    /** The 8-byte magic of "PGM VXD" or "PRJ VXD" and a version byte. */
    static BlobBytes WithHead (const char* text, int version)
    {
        BlobBytes blob;
        const size_t length = std::strlen (text);
        for (size_t i = 0; i < 8; ++i)
            blob.bytes.push_back (i < length ? (uint8_t) text[i] : 0);
        blob.bytes.push_back ((uint8_t) version);
        return blob;
    }

    BlobBytes& Word (int value)
    {
        bytes.push_back ((uint8_t) value);
        bytes.push_back ((uint8_t) ((unsigned) value >> 8));
        return *this;
    }

    BlobBytes& Words (std::span<const int16_t> words)
    {
        for (int16_t w : words)
            Word (w);
        return *this;
    }

    BlobBytes& Words (std::initializer_list<int> words)
    {
        for (int w : words)
            Word (w);
        return *this;
    }

    BlobBytes& Bytes (std::span<const uint8_t> more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<uint8_t> bytes;
};

/** Little-endian word `index` of the bytes from `offset` on. */
inline int16_t WordAt (const std::vector<uint8_t>& bytes, size_t offset)
{
    return (int16_t) (uint16_t) (bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace vexel_test

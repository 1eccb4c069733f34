/*
 * Appends to a caller's buffer at a moving position. Non-empty writes and forward moves pass
 * through Fits, which guards the position and sets the failure flag.
 */
#include "BlobWriter.h"

#include <cstring>

namespace NORVELL_VEXEL
{
BlobWriter::BlobWriter (std::span<uint8_t> target, size_t start) noexcept
    : buffer (target), position (start), failed (start > target.size())
{
}

bool BlobWriter::Fits (size_t count) noexcept
{
    // The flag is tested first because a start past the end would make the subtraction wrap to a
    // huge free size.
    if (failed || count > buffer.size() - position)
        failed = true;
    return ! failed;
}

bool BlobWriter::PutBytes (const void* data, size_t count) noexcept
{
    if (count == 0)
        return ! failed;
    if (data == nullptr)
        failed = true;
    if (! Fits (count))
        return false;
    std::memcpy (buffer.data() + position, data, count);
    position += count;
    return true;
}

bool BlobWriter::PutWord (int value) noexcept
{
    // Only the low 16 bits are kept: -2 becomes FE FF.
    const uint8_t bytes[2] = { (uint8_t) value, (uint8_t) ((unsigned) value >> 8) };
    return PutBytes (bytes, sizeof (bytes));
}

bool BlobWriter::PutWords (std::span<const int16_t> words) noexcept
{
    if (! Fits (words.size() * 2))
        return false;
    for (int16_t word : words)
    {
        buffer[position++] = (uint8_t) word;
        buffer[position++] = (uint8_t) ((uint16_t) word >> 8);
    }
    return true;
}

bool BlobWriter::MoveTo (size_t newPosition) noexcept
{
    // The backward test comes first so that the difference cannot wrap.
    if (newPosition < position || ! Fits (newPosition - position))
        failed = true;
    else
        position = newPosition;
    return ! failed;
}

} // namespace NORVELL_VEXEL

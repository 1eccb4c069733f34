/*
 * Keeps written bytes in a vector whose length is the capacity, with position and size tracked
 * apart from it.
 */
#include "ChunkMemoryStream.h"

#include <cstring>
#include <new>

namespace NORVELL_VEXEL
{
ChunkMemoryStream::ChunkMemoryStream() : bytes (growthBytes, 0)
{
}

bool ChunkMemoryStream::Reserve (size_t needed)
{
    if (needed <= bytes.size())
        return true;
    if (needed > maxBytes)
        return false;
    // Rounds up to whole steps: 32,769 needed bytes take two steps, 65,536 bytes.
    const size_t steps = (needed + growthBytes - 1) / growthBytes;
    try
    {
        bytes.resize (steps * growthBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool ChunkMemoryStream::Write (const void* data, size_t count)
{
    if (count == 0)
        return true;
    // position stays within size, and size within maxBytes, so the subtraction cannot wrap.
    if (data == nullptr || count > maxBytes - position || ! Reserve (position + count))
        return false;
    std::memcpy (bytes.data() + position, data, count);
    position += count;
    if (position > size)
        size = position;
    return true;
}

bool ChunkMemoryStream::Seek (size_t newPosition) noexcept
{
    if (newPosition > size)
        return false;
    position = newPosition;
    return true;
}

} // namespace NORVELL_VEXEL

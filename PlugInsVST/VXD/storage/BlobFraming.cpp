/*
 * Reads and writes one length-prefixed blob on a JUCE stream. Read checks the length against its
 * limits before it allocates, then fills a local buffer and hands it over only when complete.
 * Write produces the same little-endian layout.
 */
#include "BlobFraming.h"

#include <algorithm>
#include <limits>
#include <new>

namespace NORVELL_VEXEL
{
bool BlobFraming::Read (juce::InputStream& stream, size_t maxBytes, size_t minBufferBytes, std::vector<uint8_t>& blob,
                        size_t& length)
{
    uint8_t lengthBytes[4];
    if (stream.read (lengthBytes, 4) != 4)
        return false;
    const int32_t stored = (int32_t) ((uint32_t) lengthBytes[0] | ((uint32_t) lengthBytes[1] << 8)
                                      | ((uint32_t) lengthBytes[2] << 16) | ((uint32_t) lengthBytes[3] << 24));
    if (stored < 0 || (size_t) stored > maxBytes || (size_t) stored > (size_t) std::numeric_limits<int>::max())
        return false;
    const juce::int64 remaining = stream.getNumBytesRemaining();
    // A negative count means the stream cannot tell its size; a short read is then caught by the
    // read below.
    if (remaining >= 0 && remaining < (juce::int64) stored)
        return false;

    std::vector<uint8_t> bytes;
    try
    {
        bytes.assign (std::max ((size_t) stored, minBufferBytes), 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (stored > 0 && stream.read (bytes.data(), stored) != stored)
        return false;
    blob = std::move (bytes);
    length = (size_t) stored;
    return true;
}

bool BlobFraming::Write (juce::OutputStream& stream, std::span<const uint8_t> blob)
{
    if (blob.size() > (size_t) std::numeric_limits<int32_t>::max())
        return false;
    if (! stream.writeInt ((int) blob.size()))
        return false;
    // An empty blob is its four length bytes alone.
    return blob.empty() || stream.write (blob.data(), blob.size());
}

} // namespace NORVELL_VEXEL

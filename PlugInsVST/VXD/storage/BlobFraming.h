#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
/** A stored blob on a stream (a data part, an undo snapshot): its length as a
    32-bit little-endian integer, then its bytes. */
struct BlobFraming
{
    /** Reads one framed blob into `blob`, zero-padded to at least
        `minBufferBytes`; `length` gets the stored length. False, with `blob`
        left alone, for a negative length, one past `maxBytes` or past what
        the stream holds, and for a stream that ends early. */
    static bool Read (juce::InputStream& stream, size_t maxBytes, size_t minBufferBytes, std::vector<uint8_t>& blob,
                      size_t& length);

    /** Writes the length and the bytes; false when the stream refuses them. */
    static bool Write (juce::OutputStream& stream, std::span<const uint8_t> blob);

    BlobFraming() = delete;
};

} // namespace NORVELL_VEXEL

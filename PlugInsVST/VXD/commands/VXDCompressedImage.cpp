/*
 * Keeps data as one gzip-compressed memory block that callbacks write and read through plain
 * streams.
 */
#include "VXDCompressedImage.h"

namespace NORVELL_VEXEL
{
bool VXDCompressedImage::Write (const std::function<bool (juce::OutputStream&)>& writer)
{
    block.reset();
    bool written = false;
    {
        // The inner scope destroys the compressor first and then the memory stream, which trims
        // the block to its real size, before the block is touched again.
        juce::MemoryOutputStream memory (block, false);
        juce::GZIPCompressorOutputStream zipped (memory, compressionLevel);
        written = writer (zipped);
        zipped.flush();
    }
    // A failed write leaves the block empty, which Read reports as false.
    if (! written)
        block.reset();
    return written;
}

bool VXDCompressedImage::WriteBytes (const void* data, size_t size)
{
    return Write ([&] (juce::OutputStream& out) { return size == 0 || out.write (data, size); });
}

bool VXDCompressedImage::Read (const std::function<bool (juce::InputStream&)>& reader) const
{
    if (block.isEmpty())
        return false;
    juce::MemoryInputStream memory (block, false);
    juce::GZIPDecompressorInputStream unzipped (&memory, false);
    return reader (unzipped);
}

bool VXDCompressedImage::ReadBytes (void* target, size_t size) const
{
    // Straight into the target (the pattern store is 38 MB): the image must
    // hold exactly its size, so it is checked first and the copy made after.
    const bool fits = Read ([&] (juce::InputStream& in) {
        // This first pass unpacks in 4096-byte pieces only to count them, so an image of the wrong
        // size leaves the target untouched.
        char probe[4096];
        size_t total = 0;
        for (int got = 0; (got = in.read (probe, (int) sizeof (probe))) > 0;)
            total += (size_t) got;
        return total == size;
    });
    if (! fits)
        return false;
    return size == 0 || Read ([&] (juce::InputStream& in) {
        auto* bytes = static_cast<char*> (target);
        size_t done = 0;
        while (done < size)
        {
            // The stream's read takes an int, so each request is at most 1 MiB; fewer bytes may
            // arrive, and the loop goes on from there.
            const int chunk = (int) std::min<size_t> (size - done, (size_t) 1 << 20);
            const int got = in.read (bytes + done, chunk);
            if (got <= 0)
                return false;
            done += (size_t) got;
        }
        return true;
    });
}

} // namespace NORVELL_VEXEL

/*
 * Converts between the current project's state and the block the host stores. Write has the filter
 * manager fill a body, then deflates it. Read inflates a block and hands the body back to the
 * filter manager, or hands over the block's own bytes when inflation fails. Failures are reported
 * on stderr.
 */
#include "VXDHostStateChunk.h"

#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/ZlibBlock.h"

#include <cstdio>

namespace NORVELL_VEXEL
{
void VXDHostStateChunk::Write (VXDPresetFilterManager* filterManager, juce::MemoryBlock& destination)
{
    juce::MemoryOutputStream body (256);
    if (filterManager == nullptr || ! filterManager->WriteHostChunk (body))
        std::fprintf (stderr, "Vexel: the state has no current project to save\n");
    juce::MemoryOutputStream compressed (256);
    ZlibBlock::Deflate (body.getData(), body.getDataSize(), compressed);
    // Sized to the exact compressed length, so nothing of a longer earlier block stays at the end.
    destination.setSize (compressed.getDataSize(), true);
    destination.copyFrom (compressed.getData(), 0, compressed.getDataSize());
}

bool VXDHostStateChunk::ReadBody (VXDPresetFilterManager& filterManager, const void* data, size_t size, juce::String& error)
{
    juce::MemoryInputStream body (data, size, false);
    return filterManager.ReadHostChunk (body, &error);
}

bool VXDHostStateChunk::Read (VXDPresetFilterManager& filterManager, const void* data, size_t size)
{
    juce::MemoryInputStream raw (data, size, false);
    juce::MemoryBlock inflated;
    const auto inflation = ZlibBlock::Inflate (raw, inflated, maxStateBytes);
    juce::String error;
    // The fallback starts again from the block's first byte, however much Inflate consumed. A body
    // that inflates whole but is then refused gets no second try as raw bytes.
    const bool read = inflation == ZlibBlock::Result::ok ? ReadBody (filterManager, inflated.getData(), inflated.getSize(), error)
                                                         : ReadBody (filterManager, data, size, error);
    if (read)
        return true;
    juce::String how;
    if (inflation == ZlibBlock::Result::notCompressed)
        how = "; read as an uncompressed body";
    else if (inflation != ZlibBlock::Result::ok)
        how = juce::String ("; the compressed stream is ") + ZlibBlock::Describe (inflation) + ", read as an uncompressed body";
    std::fprintf (stderr, "Vexel: the saved state cannot be read (%s%s); the instance keeps its current state\n", error.toRawUTF8(),
                  how.toRawUTF8());
    return false;
}

} // namespace NORVELL_VEXEL

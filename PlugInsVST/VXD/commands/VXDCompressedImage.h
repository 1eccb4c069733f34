#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** A compressed copy of some data, kept in memory for undo (zlib at level 9):
    raw bytes, or whatever a writer puts on a stream. It never leaves memory,
    so its framing is its own. */
class VXDCompressedImage
{
public:
    static constexpr int compressionLevel = 9;

    /** Replaces the image with the writer's output; false when the writer failed. */
    bool Write (const std::function<bool (juce::OutputStream&)>& writer);
    bool WriteBytes (const void* data, size_t size);
    /** Hands the reader the image; false for an empty image or a failing reader. */
    bool Read (const std::function<bool (juce::InputStream&)>& reader) const;
    /** Exactly `size` bytes into `target`; false, writing nothing, when the image holds another size. */
    bool ReadBytes (void* target, size_t size) const;

    bool IsEmpty() const noexcept { return block.isEmpty(); }
    size_t GetCompressedSize() const noexcept { return block.getSize(); }
    void Clear() { block.reset(); }

private:
    juce::MemoryBlock block;
};

} // namespace NORVELL_VEXEL

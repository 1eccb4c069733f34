#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vexel_tools
{
/** Lays the embedded files end to end in one blob and writes what the build
    compiles: the blob itself, an assembler file that includes it as read-only
    data, and a C++ source with every file's offset and length. A file whose
    content did not change is left untouched, so the build does not compile
    it again. */
class ResourceBlobWriter
{
public:
    static constexpr const char* blobName = "EmbeddedResources.bin";
    static constexpr const char* assemblerName = "EmbeddedResourceBlob.S";
    static constexpr const char* indexName = "EmbeddedResourceIndex.cpp";

    /** Adds a file and returns its index. */
    int Add (juce::MemoryBlock bytes);
    /** Another entry for the bytes of file `index` (a shared file). */
    int AddShared (int index);

    /** Writes the three files into `folder`. `registryEntries`, `looseEntries`
        and `fontEntry` are indexes returned by Add / AddShared, in table order.
        False, with a message, when a file cannot be written. */
    bool WriteAll (const juce::File& folder, const std::vector<int>& registryEntries,
                   const std::vector<int>& looseEntries, int fontEntry) const;

    size_t GetBlobSize() const noexcept { return blob.getSize(); }
    int GetDistinctFileCount() const noexcept { return distinctFiles; }

private:
    struct Span
    {
        size_t offset;
        size_t size;
    };

    juce::MemoryBlock blob;
    std::vector<Span> spans;
    int distinctFiles = 0;
};

} // namespace vexel_tools

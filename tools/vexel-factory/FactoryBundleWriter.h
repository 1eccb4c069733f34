#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vexel_tools
{
/** Carries the factory library in the plug-in: every file of it end to end in
    one blob, an assembler file that includes the blob as read-only data, and
    a C++ source listing each file's path (relative to the library folder)
    and where its bytes lie (EmbeddedFactory). Files whose content did not
    change are left untouched, so the build compiles nothing again. */
class FactoryBundleWriter
{
public:
    static constexpr const char* blobName = "EmbeddedFactory.bin";
    static constexpr const char* assemblerName = "EmbeddedFactoryBlob.S";
    static constexpr const char* indexName = "EmbeddedFactoryIndex.cpp";

    /** Every file under `libraryFolder`/`bankFolderName`, in path order. */
    bool AddTree (const juce::File& libraryFolder, const juce::String& bankFolderName);
    /** One file of the library folder. */
    bool AddFile (const juce::File& libraryFolder, const juce::File& file);
    bool WriteAll (const juce::File& folder) const;

    int GetFileCount() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        juce::String path;
        size_t offset;
        size_t size;
    };

    juce::MemoryBlock blob;
    std::vector<Entry> entries;
};

} // namespace vexel_tools

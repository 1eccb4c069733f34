#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vexel_tools
{
/** Lays the files of one configuration program's embedded set end to end in
    a blob and writes what its library compiles: the blob, the assembler file
    that includes it, and an index source defining
    vexel_studio_resources::Get<name>File (index) and Get<name>FileCount(),
    the files in the order they were added. Unchanged files are left alone. */
class StudioBlobWriter
{
public:
    /** `name` names the set ("Common", "Studio"): its symbol, files and
        functions; `header` is the catalogue that declares them. */
    StudioBlobWriter (juce::String name, juce::String header);

    void Add (const juce::MemoryBlock& bytes);

    /** Writes <name>Resources.bin, <name>ResourceBlob.S and <name>ResourceIndex.cpp into `folder`. */
    bool WriteAll (const juce::File& folder) const;

    size_t GetBlobSize() const noexcept { return blob.getSize(); }
    int GetFileCount() const noexcept { return (int) spans.size(); }

private:
    struct Span
    {
        size_t offset;
        size_t size;
    };

    juce::String name;
    juce::String header;
    juce::MemoryBlock blob;
    std::vector<Span> spans;
};

} // namespace vexel_tools

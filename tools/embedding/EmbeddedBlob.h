#pragma once

#include <juce_core/juce_core.h>

namespace vexel_tools
{
/** What the build-time tools share for embedding a blob of bytes in a
    library: the assembler source that brings the blob in as one hidden
    read-only symbol, and writes that leave an unchanged file alone (so the
    build does not redo what depends on it). */
namespace EmbeddedBlob
{
    /** The assembler text that defines `symbol` as the bytes of `blobFile`,
        16-byte aligned; `heading` says what wrote it and what it holds. */
    juce::String AssemblerSource (const juce::String& symbol, const juce::File& blobFile, const juce::String& heading);

    /** Writes the bytes to `target` (a new file renamed over the old) unless it
        already holds exactly them; a failure is printed with `tool`'s name. */
    bool WriteIfChanged (const juce::File& target, const void* bytes, size_t size, const char* tool);

    /** Appends the bytes to the blob at its next 16-byte boundary; their offset. */
    size_t AppendAligned (juce::MemoryBlock& blob, const void* bytes, size_t size);

    /** What the build compiles of an embedded blob, each with WriteIfChanged:
        the blob, the assembler source that brings it in and the index source
        that says where its files lie. */
    struct Sources
    {
        const juce::MemoryBlock& blob;
        juce::String assembler;
        juce::String index;
    };
    bool WriteSources (const juce::File& blobFile, const juce::File& assemblerFile, const juce::File& indexFile,
                       const Sources& sources, const char* tool);
} // namespace EmbeddedBlob

} // namespace vexel_tools

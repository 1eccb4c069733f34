/*
 * Lays files into one aligned blob and writes it together with the sources that embed it, in GNU
 * assembler syntax for ELF. AppendAligned fills the blob and returns the offsets an index needs,
 * AssemblerSource ties the blob file to a symbol, and WriteSources puts the results on disk.
 */
#include "EmbeddedBlob.h"

#include "platform/folders/AtomicFileWriter.h"

#include <cstdio>
#include <cstring>

namespace vexel_tools::EmbeddedBlob
{
juce::String AssemblerSource (const juce::String& symbol, const juce::File& blobFile, const juce::String& heading)
{
    juce::String text;
    // The alignment of 16 makes the blob's aligned offsets aligned in memory too. The last section
    // marks the object as needing no executable stack.
    text << "/* " << heading << " */\n"
         << "    .section .rodata." << symbol << ",\"a\"\n"
         << "    .balign 16\n"
         << "    .globl " << symbol << "\n"
         << "    .hidden " << symbol << "\n"
         << "    .type " << symbol << ", @object\n"
         << symbol << ":\n"
         << "    .incbin \"" << blobFile.getFullPathName() << "\"\n"
         << "    .size " << symbol << ", . - " << symbol << "\n"
         << "    .section .note.GNU-stack,\"\",@progbits\n";
    return text;
}

bool WriteIfChanged (const juce::File& target, const void* bytes, size_t size, const char* tool)
{
    if (target.existsAsFile() && (size_t) target.getSize() == size)
    {
        juce::MemoryBlock existing;
        if (target.loadFileAsData (existing) && existing.getSize() == size && std::memcmp (existing.getData(), bytes, size) == 0)
            return true;
    }
    if (platform::AtomicFileWriter::Replace (target, bytes, size))
        return true;
    std::fprintf (stderr, "%s: %s could not be written\n", tool, target.getFullPathName().toRawUTF8());
    return false;
}

size_t AppendAligned (juce::MemoryBlock& blob, const void* bytes, size_t size)
{
    // Rounds up to a multiple of 16: 20 gives 32, and 32 stays 32. The padding is zeroed, so equal
    // input gives equal bytes for WriteIfChanged.
    const size_t offset = (blob.getSize() + 15) & ~(size_t) 15;
    blob.setSize (offset, true);
    blob.append (bytes, size);
    return offset;
}

bool WriteSources (const juce::File& blobFile, const juce::File& assemblerFile, const juce::File& indexFile,
                   const Sources& sources, const char* tool)
{
    const auto assembler = sources.assembler.toStdString();
    const auto index = sources.index.toStdString();
    // Stops at the first failure, with the index written last.
    return WriteIfChanged (blobFile, sources.blob.getData(), sources.blob.getSize(), tool)
           && WriteIfChanged (assemblerFile, assembler.data(), assembler.size(), tool)
           && WriteIfChanged (indexFile, index.data(), index.size(), tool);
}

} // namespace vexel_tools::EmbeddedBlob

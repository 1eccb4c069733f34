/*
 * Collects file contents into one block of memory and generates the sources that make them
 * reachable at run time. Each added file gets a span of offset and size, and callers refer to it
 * by the index of that span. WriteAll comes last: it turns the index lists into C++ tables and
 * hands blob, assembler text and table source over to be written together.
 */
#include "ResourceBlobWriter.h"

#include "EmbeddedBlob.h"

namespace vexel_tools
{
namespace
{
constexpr const char* tool = "vexel-art";
}

int ResourceBlobWriter::Add (juce::MemoryBlock bytes)
{
    // The span keeps the file's own length, so any padding added for alignment is not counted as
    // content.
    const size_t offset = EmbeddedBlob::AppendAligned (blob, bytes.getData(), bytes.getSize());
    spans.push_back ({ offset, bytes.getSize() });
    ++distinctFiles;
    return (int) spans.size() - 1;
}

int ResourceBlobWriter::AddShared (int index)
{
    // Copies the span and leaves the blob and distinctFiles alone, so both indexes lead to the
    // same bytes. The index must come from an earlier Add or AddShared.
    spans.push_back (spans[(size_t) index]);
    return (int) spans.size() - 1;
}

bool ResourceBlobWriter::WriteAll (const juce::File& folder, const std::vector<int>& registryEntries,
                                   const std::vector<int>& looseEntries, int fontEntry) const
{
    const juce::File blobFile = folder.getChildFile (blobName);

    const juce::String assembler = EmbeddedBlob::AssemblerSource (
        "vexel_embedded_resources", blobFile, "Written by vexel-art: the embedded pictures and fonts as read-only data.");

    // Formats spans in the order of the entries, not the order of adding, four to a line: six
    // entries break after the fourth and the sixth. An entry must be a valid span index.
    const auto spanList = [this] (const std::vector<int>& entries) {
        juce::String text;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Span& s = spans[(size_t) entries[i]];
            text << "    { " << (juce::int64) s.offset << "u, " << (juce::int64) s.size << "u },";
            text << ((i % 4 == 3 || i + 1 == entries.size()) ? "\n" : "");
        }
        return text;
    };
    const Span& font = spans[(size_t) fontEntry];

    juce::String index;
    // The extern symbol has to keep the name passed to AssemblerSource above, or the program will
    // not link. The static_assert at the end stops the build when the number of loose entries
    // differs from loosePictureCount; the registry table takes its count from its own size.
    index << "// Written by vexel-art: where each embedded file lies in the blob.\n"
          << "#include \"resources/EmbeddedResources.h\"\n\n"
          << "extern \"C\" const unsigned char vexel_embedded_resources[];\n\n"
          << "namespace vexel_resources\n{\nnamespace\n{\n"
          << "struct Span\n{\n    unsigned long offset;\n    unsigned long size;\n};\n\n"
          << "constexpr unsigned long blobSize = " << (juce::int64) blob.getSize() << "u;\n"
          << "constexpr Span registrySpans[] = {\n" << spanList (registryEntries) << "};\n"
          << "constexpr Span looseSpans[] = {\n" << spanList (looseEntries) << "};\n"
          << "constexpr Span fontBundleSpan = { " << (juce::int64) font.offset << "u, " << (juce::int64) font.size << "u };\n\n"
          << "EmbeddedFile At (const Span& span)\n{\n"
          << "    if (span.offset + span.size > blobSize)\n        return {};\n"
          << "    return { vexel_embedded_resources + span.offset, (int) span.size };\n}\n"
          << "} // namespace\n\n"
          << "int GetRegistryFileCount() { return (int) (sizeof (registrySpans) / sizeof (registrySpans[0])); }\n\n"
          << "EmbeddedFile GetRegistryFile (int index)\n{\n"
          << "    if (index < 0 || index >= GetRegistryFileCount())\n        return {};\n"
          << "    return At (registrySpans[index]);\n}\n\n"
          << "EmbeddedFile GetLooseFile (LoosePicture picture)\n{\n"
          << "    const int index = (int) picture;\n"
          << "    if (index < 0 || index >= (int) (sizeof (looseSpans) / sizeof (looseSpans[0])))\n        return {};\n"
          << "    return At (looseSpans[index]);\n}\n\n"
          << "EmbeddedFile GetFontBundle() { return At (fontBundleSpan); }\n\n"
          << "static_assert (sizeof (looseSpans) / sizeof (looseSpans[0]) == (unsigned long) loosePictureCount);\n"
          << "} // namespace vexel_resources\n";

    // The contents stand in the same order as the three paths before them.
    return EmbeddedBlob::WriteSources (blobFile, folder.getChildFile (assemblerName), folder.getChildFile (indexName),
                                       { blob, assembler, index }, tool);
}

} // namespace vexel_tools

/*
 * Gathers byte blocks into one blob with a span list beside it, then writes that state out as a
 * binary file, an assembler source and a generated C++ index. Add extends the blob and the spans
 * together, so the order of the calls becomes the index the generated getter takes. WriteAll only
 * reads what has been gathered, so it belongs after the last Add.
 */
#include "StudioBlobWriter.h"

#include "EmbeddedBlob.h"

namespace vexel_tools
{
StudioBlobWriter::StudioBlobWriter (juce::String setName, juce::String catalogueHeader)
    : name (std::move (setName)), header (std::move (catalogueHeader))
{
}

void StudioBlobWriter::Add (const juce::MemoryBlock& bytes)
{
    // The offset must be the one the append returns, since a sum of the earlier sizes would miss
    // any alignment padding between blocks.
    const size_t offset = EmbeddedBlob::AppendAligned (blob, bytes.getData(), bytes.getSize());
    spans.push_back ({ offset, bytes.getSize() });
}

bool StudioBlobWriter::WriteAll (const juce::File& folder) const
{
    // The set "Common" gives vexel_studio_common_resources. The assembler source and the index's
    // extern declaration both take the name from here, because they have to agree for the library
    // to link.
    const juce::String symbol = "vexel_studio_" + name.toLowerCase() + "_resources";
    const juce::File blobFile = folder.getChildFile (name + "Resources.bin");
    const juce::String assembler = EmbeddedBlob::AssemblerSource (
        symbol, blobFile, "Written by vexel-art: the " + name + " pictures of the configuration programs as read-only data.");

    juce::String spanList;
    for (size_t i = 0; i < spans.size(); ++i)
        spanList << "    { " << (juce::int64) spans[i].offset << "u, " << (juce::int64) spans[i].size << "u },\n";

    juce::String index;
    index << "// Written by vexel-art: where each embedded file of the " << name << " set lies in its blob.\n"
          << "#include \"" << header << "\"\n\n"
          << "extern \"C\" const unsigned char " << symbol << "[];\n\n"
          << "namespace vexel_studio_resources\n{\nnamespace\n{\n"
          << "struct Span\n{\n    unsigned long offset;\n    unsigned long size;\n};\n\n"
          << "constexpr unsigned long blobSize = " << (juce::int64) blob.getSize() << "u;\n"
          << "constexpr Span spans[] = {\n" << spanList << "};\n"
          << "} // namespace\n\n"
          << "int Get" << name << "FileCount() { return (int) (sizeof (spans) / sizeof (spans[0])); }\n\n"
          << "vexel_resources::EmbeddedFile Get" << name << "File (int index)\n{\n"
          << "    if (index < 0 || index >= Get" << name << "FileCount() || spans[index].offset + spans[index].size > blobSize)\n"
          << "        return {};\n"
          << "    return { " << symbol << " + spans[index].offset, (int) spans[index].size };\n}\n"
          << "} // namespace vexel_studio_resources\n";

    return EmbeddedBlob::WriteSources (blobFile, folder.getChildFile (name + "ResourceBlob.S"),
                                       folder.getChildFile (name + "ResourceIndex.cpp"), { blob, assembler, index },
                                       "vexel-art");
}

} // namespace vexel_tools

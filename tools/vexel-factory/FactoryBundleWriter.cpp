/*
 * Collects files into one growing blob together with a list of where each begins and how long it
 * is, then writes that out as sources for a build. AddTree feeds AddFile in sorted order, and
 * AddFile appends to the blob and the list together, so the offsets always match the bytes.
 * WriteAll changes neither and comes last, because it describes only what has been added by then.
 */
#include "FactoryBundleWriter.h"

#include "EmbeddedBlob.h"

namespace vexel_tools
{
namespace
{
constexpr const char* tool = "vexel-factory";

/** A path as a C++ string literal's content. */
juce::String Quoted (const juce::String& text)
{
    juce::String out;
    // Works on the UTF-8 bytes, not on characters, so a letter outside ASCII becomes several
    // escapes.
    for (const char c : text.toStdString())
    {
        if (c == '"' || c == '\\')
            out << "\\" << juce::String::charToString ((juce::juce_wchar) (uint8_t) c);
        else if ((uint8_t) c < 32 || (uint8_t) c > 126)
        {
            const auto byte = (uint8_t) c;
            // Always writes three octal digits, the most an octal escape can take, so a digit that
            // follows in the path is not read as part of it. Byte 195 becomes \303.
            out << "\\" << (int) (byte >> 6) << (int) ((byte >> 3) & 7) << (int) (byte & 7);
        }
        else
            out << juce::String::charToString ((juce::juce_wchar) (uint8_t) c);
    }
    return out;
}
} // namespace

bool FactoryBundleWriter::AddTree (const juce::File& libraryFolder, const juce::String& bankFolderName)
{
    juce::Array<juce::File> files;
    libraryFolder.getChildFile (bankFolderName).findChildFiles (files, juce::File::findFiles, true, "*");
    std::vector<juce::File> sorted (files.begin(), files.end());
    // The order of a directory listing is not fixed; sorting by relative path keeps the offsets
    // and the index the same from build to build, wherever the library folder lies.
    std::sort (sorted.begin(), sorted.end(), [&] (const juce::File& a, const juce::File& b) {
        return a.getRelativePathFrom (libraryFolder) < b.getRelativePathFrom (libraryFolder);
    });
    for (const juce::File& file : sorted)
        if (! AddFile (libraryFolder, file))
            return false;
    // An empty or absent bank folder counts as a failure. When a file fails above, those added
    // before it stay in the bundle.
    return ! sorted.empty();
}

bool FactoryBundleWriter::AddFile (const juce::File& libraryFolder, const juce::File& file)
{
    juce::MemoryBlock bytes;
    // Both tests come before any change to the blob or the list, so a refused file leaves no
    // trace.
    if (! file.isAChildOf (libraryFolder) || ! file.loadFileAsData (bytes))
        return false;
    const size_t offset = EmbeddedBlob::AppendAligned (blob, bytes.getData(), bytes.getSize());
    // Forward slashes make the stored paths the same on every platform.
    entries.push_back ({ file.getRelativePathFrom (libraryFolder).replaceCharacter ('\\', '/'), offset, bytes.getSize() });
    return true;
}

bool FactoryBundleWriter::WriteAll (const juce::File& folder) const
{
    const juce::File blobFile = folder.getChildFile (blobName);

    // The symbol name must match the extern "C" declaration and the entries in the index below; C
    // linkage keeps it unmangled so that the linker can join the two.
    const juce::String assembler = EmbeddedBlob::AssemblerSource (
        "vexel_embedded_factory", blobFile, "Written by vexel-factory: the factory library as read-only data.");

    juce::String index;
    index << "// Written by vexel-factory: the factory library's files and where their bytes lie.\n"
          << "#include \"resources/EmbeddedFactory.h\"\n\n"
          << "extern \"C\" const unsigned char vexel_embedded_factory[];\n\n"
          << "namespace NORVELL_VEXEL\n{\nnamespace\n{\n"
          << "const EmbeddedFactory::File files[] = {\n";
    for (const Entry& e : entries)
        index << "    { \"" << Quoted (e.path) << "\", vexel_embedded_factory + " << (juce::int64) e.offset << "u, "
              << (juce::int64) e.size << "u },\n";
    index << "};\n} // namespace\n\n"
          << "std::span<const EmbeddedFactory::File> EmbeddedFactory::GetFiles() noexcept\n{\n"
          << "    return files;\n}\n\n"
          << "} // namespace NORVELL_VEXEL\n";

    return EmbeddedBlob::WriteSources (blobFile, folder.getChildFile (assemblerName), folder.getChildFile (indexName),
                                       { blob, assembler, index }, tool);
}

} // namespace vexel_tools

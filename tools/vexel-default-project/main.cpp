// vexel-default-project: compresses the built-in default project's data part
// at build time, so that a start finds it compressed (EmbeddedDefaultProject).
//
//   vexel-default-project --embed <folder>   the pieces as a blob, an assembler
//                                            file and an index the plug-in compiles

#include "EmbeddedBlob.h"

#include "VXD/commands/VXDEffectKnobNameTable.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/ZlibBlock.h"
#include "VXD/storage/ZlibPieceCache.h"
#include "platform/temp/OwnedTemporaryFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
namespace N = NORVELL_VEXEL;

constexpr const char* tool = "vexel-default-project";
constexpr const char* symbol = "vexel_embedded_default_project";

struct Piece
{
    N::ZlibPieceCache::Key key;
    std::vector<uint8_t> bytes;
};

/** The data part an instance holds before any project reaches it, made as
    the processor makes it (its parameter handler with the effect knob names,
    then its chunk manager), in the pieces the writer cuts it into. */
bool CompressDefaultDataPart (std::vector<Piece>& pieces)
{
    // The handler keeps global settings in a file: one of our own, never the user's.
    const platform::OwnedTemporaryFolder scratch (tool);
    if (! scratch.IsValid())
        return false;
    const juce::File settings = juce::File (juce::String (scratch.GetPath().string())).getChildFile ("plugin.prefs");

    N::ZlibPieceCache cache;
    bool written = false;
    {
        N::VXDParameterHandler values (1, settings);
        values.SetEffectKnobNames (&N::VXDEffectKnobNameTable::GetShared());
        const auto chunks = std::make_unique<N::VXDPresetChunkManager> (values);
        juce::MemoryOutputStream stream;
        written = N::ZlibBlock::DeflateFrom (
            stream, [&chunks] (juce::OutputStream& out) { return chunks->WriteDataPart (out, nullptr); }, &cache);
    }
    cache.ForEachKept ([&pieces] (const N::ZlibPieceCache::Key& key, std::span<const uint8_t> bytes) {
        pieces.push_back ({ key, { bytes.begin(), bytes.end() } });
    });
    // The same order at every build, so an unchanged blob is not rewritten.
    std::sort (pieces.begin(), pieces.end(), [] (const Piece& a, const Piece& b) {
        return std::tie (a.key.size, a.key.adler, a.key.crc) < std::tie (b.key.size, b.key.adler, b.key.crc);
    });
    return written && ! pieces.empty();
}

bool WriteSources (const std::vector<Piece>& pieces, const juce::File& folder)
{
    juce::MemoryBlock blob;
    juce::String entries;
    for (const Piece& piece : pieces)
    {
        const size_t offset = vexel_tools::EmbeddedBlob::AppendAligned (blob, piece.bytes.data(), piece.bytes.size());
        entries << "    { " << (juce::int64) piece.key.size << "u, 0x" << juce::String::toHexString ((int) piece.key.adler) << "u, 0x"
                << juce::String::toHexString ((int) piece.key.crc) << "u, " << symbol << " + " << (juce::int64) offset << "u, "
                << (juce::int64) piece.bytes.size() << "u },\n";
    }

    const juce::File blobFile = folder.getChildFile ("EmbeddedDefaultProject.bin");
    const juce::String assembler = vexel_tools::EmbeddedBlob::AssemblerSource (
        symbol, blobFile, "Written by vexel-default-project: the default project's compressed pieces as read-only data.");
    juce::String index;
    index << "// Written by vexel-default-project: the default project's compressed pieces and where they lie.\n"
          << "#include \"resources/EmbeddedDefaultProject.h\"\n\n"
          << "extern \"C\" const unsigned char " << symbol << "[];\n\n"
          << "namespace NORVELL_VEXEL\n{\nnamespace\n{\n"
          << "const EmbeddedDefaultProject::Piece pieces[] = {\n"
          << entries << "};\n} // namespace\n\n"
          << "std::span<const EmbeddedDefaultProject::Piece> EmbeddedDefaultProject::GetPieces() noexcept\n{\n"
          << "    return pieces;\n}\n\n"
          << "} // namespace NORVELL_VEXEL\n";
    return vexel_tools::EmbeddedBlob::WriteSources (blobFile, folder.getChildFile ("EmbeddedDefaultProjectBlob.S"),
                                                    folder.getChildFile ("EmbeddedDefaultProjectIndex.cpp"),
                                                    { blob, assembler, index }, tool);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 || std::strcmp (argv[1], "--embed") != 0)
    {
        std::fprintf (stderr, "usage: %s --embed <folder>\n", tool);
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]));
    std::vector<Piece> pieces;
    if (! folder.createDirectory() || ! CompressDefaultDataPart (pieces) || ! WriteSources (pieces, folder))
    {
        std::fprintf (stderr, "%s: the default project's pieces could not be written to %s\n", tool, folder.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}

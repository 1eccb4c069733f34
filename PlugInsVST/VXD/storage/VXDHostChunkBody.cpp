#include "VXDHostChunkBody.h"

#include "NorvellPreset.h"
#include "PresetFileName.h"
#include "StreamFields.h"
#include "VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
namespace
{
using StreamFields::ReadText;
constexpr int maxIdentifierBytes = NorvellPresetFilterManager::maxIdentifierBytes;
} // namespace

bool VXDHostChunkBody::Write (juce::OutputStream& stream, NorvellPreset& current, NorvellPresetChunkInterface* chunk,
                              const FilterSettings& settings, const juce::File& library)
{
    stream.writeString (current.GetId());
    stream.writeShort (version);
    if (! current.WriteToStream (chunk, stream) || ! NorvellPresetFilterManager::WriteFilterSettings (stream, settings))
        return false;
    // Where in the library the project lay: its relative sample paths are
    // found there again once its file has left the library. Readers of the
    // body before it stop at the settings and never see it; a project outside
    // the library (the default one, a temporary copy) has nowhere to be found again.
    if (library != juce::File() && current.GetFolder().isAChildOf (library))
    {
        stream.writeString (projectFolderTag);
        stream.writeString (current.GetFolder().getRelativePathFrom (library).replaceCharacter ('\\', '/'));
    }
    return true;
}

bool VXDHostChunkBody::Parse (juce::InputStream& stream, Parsed& parsed, juce::String& error)
{
    parsed = Parsed();
    auto fail = [&error] (const juce::String& reason) {
        error = reason;
        return false;
    };

    if (! ReadText (stream, parsed.identifier, maxIdentifierBytes))
        return fail ("the project identifier cannot be read");

    const juce::int64 versionPosition = stream.getPosition();
    char versionBytes[2];
    if (stream.read (versionBytes, 2) != 2)
        return fail ("the body ends before its version");
    parsed.version = (int16_t) juce::ByteOrder::littleEndianShort (versionBytes);

    VXDPresetChunkManager::ParsedDataPart& dataPart = parsed.parsedDataPart;
    juce::String reason;
    if (parsed.version < version)
    {
        // An older body is the identifier and a bare data part.
        stream.setPosition (versionPosition);
        stream.readIntoMemoryBlock (parsed.dataPart, (juce::int64) VXDPresetChunkManager::maxDataPartBytes);
        if (! VXDPresetChunkManager::ParseDataPart (parsed.dataPart.getData(), parsed.dataPart.getSize(), dataPart, reason))
            return fail (reason);
        return true;
    }

    NorvellPreset::FileImage image;
    if (! NorvellPreset::ReadFileImage (stream, image, reason))
        return fail (reason);
    if (image.header == nullptr || ! image.hasDataPart)
        return fail ("the embedded project has no header or no data part");
    if (! VXDPresetChunkManager::ParseDataPart (image.dataPart.getData(), image.dataPart.getSize(), dataPart, reason))
        return fail (reason);
    parsed.header = std::move (image.header);
    parsed.dataPart = std::move (image.dataPart);
    parsed.compressedDataPart = std::move (image.compressedDataPart);
    if (! NorvellPresetFilterManager::ReadFilterSettings (stream, parsed.filterSettings, error))
        return false;

    // The project's folder within the library, in bodies written with it.
    juce::String tag, projectFolder;
    if (ReadText (stream, tag, maxIdentifierBytes) && tag == projectFolderTag && ReadText (stream, projectFolder, maxIdentifierBytes))
        parsed.projectFolder = projectFolder;
    return true;
}

juce::File VXDHostChunkBody::ProjectFolder (const Parsed& parsed, const juce::File& library, const juce::File& current)
{
    // Only a folder inside the library is taken.
    const juce::File folder = library != juce::File() && parsed.projectFolder.isNotEmpty() && ! juce::File::isAbsolutePath (parsed.projectFolder)
                                  ? library.getChildFile (parsed.projectFolder)
                                  : juce::File();
    if (folder != juce::File() && folder.isAChildOf (library) && PresetFileName::IsInside (folder, library) && folder.isDirectory()
        && folder != current)
        return folder;
    return {};
}

} // namespace NORVELL_VEXEL

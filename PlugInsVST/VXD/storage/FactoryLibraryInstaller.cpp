/*
 * Copies built-in files into a library folder without replacing what is there. FolderForInstall
 * picks the folder, and an empty result from it makes InstallMissing count all files as failed.
 * InstallMissing turns each path into a place with PlaceOf and adds each file to exactly one of
 * the four counts, so they sum to the number of files.
 */
#include "FactoryLibraryInstaller.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "platform/folders/AtomicFileWriter.h"

namespace NORVELL_VEXEL
{
juce::File FactoryLibraryInstaller::PlaceOf (const juce::File& folder, const juce::String& relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWithChar ('/') || relativePath.containsChar ('\\')
        || relativePath.containsChar (0))
        return {};
    juce::StringArray parts;
    parts.addTokens (relativePath, "/", "");
    juce::File place = folder;
    for (const juce::String& part : parts)
    {
        // Checked part by part because getChildFile would resolve dots itself: "a/../b" is refused
        // at its second part, although it would end inside the folder.
        if (part.isEmpty() || part == "." || part == "..")
            return {};
        place = place.getChildFile (part);
    }
    return place.isAChildOf (folder) ? place : juce::File();
}

FactoryLibraryInstaller::Result FactoryLibraryInstaller::InstallMissing (const juce::File& libraryFolder,
                                                                         std::span<const File> files)
{
    Result result;
    if (libraryFolder == juce::File() || ! libraryFolder.isDirectory())
    {
        result.failed = (int) files.size();
        return result;
    }
    for (const File& file : files)
    {
        const juce::File place = file.path != nullptr ? PlaceOf (libraryFolder, juce::String::fromUTF8 (file.path)) : juce::File();
        // PlaceOf's empty file also stands for a null path, so both count as refused.
        if (place == juce::File())
            ++result.refused;
        else if (place.exists())
            ++result.kept;
        else if (platform::AtomicFileWriter::CreateNew (place, file.data, file.size))
            ++result.installed;
        else if (place.exists())
            ++result.kept; // it appeared meanwhile: it is not ours to replace
        else
            ++result.failed;
    }
    return result;
}

juce::File FactoryLibraryInstaller::FolderForInstall (const NorvellFindFolder& folders)
{
    const juce::File stored = folders.GetStoredLibraryFolder();
    if (stored != juce::File())
        return stored.isDirectory() ? stored : juce::File();
    // Reached only when no folder is stored; createDirectory also succeeds when the folder already
    // exists.
    const juce::File fallback = folders.GetDefaultLibraryFolder();
    return fallback.createDirectory() ? fallback : juce::File();
}

} // namespace NORVELL_VEXEL

#include "FactoryLibraryInstaller.h"

#include "VXD/formats/NorvellFindFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NORVELL_VEXEL
{
namespace
{
bool WriteAll (int descriptor, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    while (size > 0)
    {
        const ssize_t written = ::write (descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return ::fsync (descriptor) == 0;
}

/** Moves `from` to `to` only when nothing lies at `to`. */
bool MoveIntoFreePlace (const juce::File& from, const juce::File& to)
{
    const juce::String source = from.getFullPathName(), target = to.getFullPathName();
#ifdef RENAME_NOREPLACE
    if (::renameat2 (AT_FDCWD, source.toRawUTF8(), AT_FDCWD, target.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link (source.toRawUTF8(), target.toRawUTF8()) != 0)
        return false;
    ::unlink (source.toRawUTF8());
    return true;
}
} // namespace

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
        if (part.isEmpty() || part == "." || part == "..")
            return {};
        place = place.getChildFile (part);
    }
    return place.isAChildOf (folder) ? place : juce::File();
}

bool FactoryLibraryInstaller::CreateNew (const juce::File& target, const void* data, size_t size)
{
    if (target.exists() || ! target.getParentDirectory().createDirectory())
        return false;
    // The new file lies beside its place (the same file system) under a name of its own.
    juce::String pattern = target.getFullPathName() + ".install-XXXXXX";
    std::string name = pattern.toStdString();
    const int descriptor = ::mkstemp (name.data());
    if (descriptor < 0)
        return false;
    const juce::File written (juce::String::fromUTF8 (name.c_str()));
    const bool complete = WriteAll (descriptor, data, size);
    const bool closed = ::close (descriptor) == 0;
    if (complete && closed && ::chmod (name.c_str(), 0644) == 0 && MoveIntoFreePlace (written, target))
        return true;
    written.deleteFile();
    return false;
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
        if (place == juce::File())
            ++result.refused;
        else if (place.exists())
            ++result.kept;
        else if (CreateNew (place, file.data, file.size))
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
    const juce::File fallback = folders.GetDefaultLibraryFolder();
    return fallback.createDirectory() ? fallback : juce::File();
}

} // namespace NORVELL_VEXEL

#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
class NorvellFindFolder;

/** Puts the factory library the plug-in carries into the library folder:
    every file whose place is free is written there, and a file that is
    there already (the user's own, or a copy of an earlier start) is never
    touched. Each file is written whole beside its place and then moved into
    it by a rename that refuses to replace anything, so a file that appears
    meanwhile is kept too and no half-written file is ever seen. Message
    thread, at start, before the library is scanned. */
class FactoryLibraryInstaller
{
public:
    struct File
    {
        /** Relative to the library folder, '/' between its parts. */
        const char* path;
        const uint8_t* data;
        size_t size;
    };

    struct Result
    {
        int installed = 0;
        int kept = 0;
        /** Paths that would leave the library folder. */
        int refused = 0;
        int failed = 0;
    };

    /** Installs the files that are missing under `libraryFolder`. */
    static Result InstallMissing (const juce::File& libraryFolder, std::span<const File> files);

    /** The library folder to install into, asking nobody: the one the registry
        names when it exists; when the registry names none, the default
        library folder, created; none (empty) when the registry names a folder
        that is missing, which is the user's to locate. */
    static juce::File FolderForInstall (const NorvellFindFolder& folders);

    /** The place of a relative path under `folder`; empty for a path that is
        absolute, empty, or has an empty, "." or ".." part or a backslash. */
    static juce::File PlaceOf (const juce::File& folder, const juce::String& relativePath);

    FactoryLibraryInstaller() = delete;
};

} // namespace NORVELL_VEXEL

#include "NorvellFindFolder.h"

#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"

#include <cstdio>

namespace NORVELL_VEXEL
{
NorvellFindFolder* NorvellFindFolder::instance = nullptr;

NorvellFindFolder* NorvellFindFolder::CreateInstance()
{
    if (instance == nullptr)
        instance = new NorvellFindFolder();
    return instance;
}

NorvellFindFolder* NorvellFindFolder::GetInstance()
{
    return CreateInstance();
}

void NorvellFindFolder::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

NorvellFindFolder::NorvellFindFolder()
    : dataFolder (platform::SystemFolders::GetDataFolder (makerName, productName)),
      tempFolder (platform::SystemFolders::GetTemporaryFolder().getChildFile (productName))
{
    // A folder left from an earlier finder of this process starts empty again.
    if (tempFolder.exists())
        tempFolder.deleteRecursively();
    else
        tempFolder.createDirectory();

    // Creates the data folder on first run, with the user effect presets folder.
    dataFolder.getChildFile ("Fx").createDirectory();
}

NorvellFindFolder::~NorvellFindFolder()
{
    tempFolder.deleteRecursively();
}

juce::File NorvellFindFolder::GetLibraryFolder()
{
    if (cachedLibraryFolder != juce::File())
        return cachedLibraryFolder;

    juce::File candidate;
    const platform::RegistryKey key (registryKeyPath);
    if (const auto stored = key.GetStringValue (libraryPathValue); stored.has_value() && stored->isNotEmpty())
    {
        const juce::String path = platform::SystemFolders::FromStoredPath (*stored);
        if (juce::File::isAbsolutePath (path))
            candidate = juce::File (path);
    }
    if (candidate == juce::File())
        candidate = dataFolder.getChildFile (juce::String (productName) + " Library");

    while (! candidate.isDirectory())
    {
        const juce::File located = missingLibraryPrompt ? missingLibraryPrompt (candidate) : juce::File();
        if (located == juce::File())
        {
            std::fprintf (stderr, "Can not find %s Library folder:\n%s\n", productName, candidate.getFullPathName().toRawUTF8());
            break;
        }
        candidate = located;
        SetLibraryFolder (candidate);
    }
    cachedLibraryFolder = candidate;
    return cachedLibraryFolder;
}

bool NorvellFindFolder::SetLibraryFolder (const juce::File& folder)
{
    platform::RegistryKey key (registryKeyPath);
    cachedLibraryFolder = juce::File();
    return key.SetStringValue (libraryPathValue, folder.getFullPathName());
}

} // namespace NORVELL_VEXEL

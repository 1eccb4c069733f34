/*
 * Finds the plug-in's folders and keeps them in one shared object. The constructor settles the
 * data and temporary folders and tidies up leftovers; the library folder is looked up only when
 * first asked for. That lookup tries the cache, then the registry, then the default, and asks the
 * user while the result is not a directory. A folder the user picks goes back to the registry
 * through SetLibraryFolder.
 */
#include "NorvellFindFolder.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/PendingFile.h"
#include "platform/folders/PropertiesXml.h"
#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"

#include <juce_events/juce_events.h>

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
    // Creates on demand, so a call after DeleteInstance builds a new finder and runs the
    // constructor's disk work again.
    return CreateInstance();
}

void NorvellFindFolder::DeleteInstance()
{
    delete instance;
    // Reset so that CreateInstance sees null and builds a new object instead of returning the
    // deleted one.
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

    // A file that is not a properties file (or no regular file) is simply not taken.
    platform::PropertiesXml::ReadFile (GetLibraryPathPrefsFile(), libraryPathPrefs);

    // Creates the data folder on first run, with the user effect presets folder.
    dataFolder.getChildFile ("Fx").createDirectory();

    // What a write killed before it finished left behind (settings, caches,
    // copies) goes; a write still under way in another process stays.
    platform::PendingFile::RemoveLeftovers (dataFolder.getFullPathName().toStdString(), true);
    platform::PendingFile::RemoveLeftovers (
        platform::SystemFolders::GetUserConfigurationFolder().getChildFile (makerName).getChildFile (productName).getFullPathName().toStdString(),
        false);
}

NorvellFindFolder::~NorvellFindFolder()
{
    tempFolder.deleteRecursively();
}

juce::File NorvellFindFolder::GetLibraryFolder()
{
    // An empty file stands for "not looked up yet".
    if (cachedLibraryFolder != juce::File())
        return cachedLibraryFolder;

    juce::File candidate = GetStoredLibraryFolder();
    if (candidate == juce::File())
        candidate = GetDefaultLibraryFolder();

    // A loop rather than a single question, because the located folder is tested again and may be
    // missing too.
    while (! candidate.isDirectory())
    {
        const juce::File located = AskForLibraryFolder (candidate);
        // Nothing located: candidate keeps the missing path, and that path is what gets cached
        // below.
        if (located == juce::File())
            break;
        candidate = located;
        // This call empties the cache, which is why the cache is filled only after the loop.
        SetLibraryFolder (candidate);
    }
    cachedLibraryFolder = candidate;
    return cachedLibraryFolder;
}

juce::File NorvellFindFolder::GetStoredLibraryFolder() const
{
    const platform::RegistryKey key (registryKeyPath);
    // A value that is absent and one that is empty both count as no stored folder.
    if (const auto stored = key.GetStringValue (libraryPathValue); stored.has_value() && stored->isNotEmpty())
    {
        const juce::String path = platform::SystemFolders::FromStoredPath (*stored);
        // A relative path such as "Music/Vexel Library" is turned down, and GetLibraryFolder then
        // falls back to the default folder.
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }
    return {};
}

juce::File NorvellFindFolder::AskForLibraryFolder (const juce::File& missingFolder)
{
    const juce::String message = "Can not find " + juce::String (libraryFolderName) + " folder:\n" + missingFolder.getFullPathName();
    // Also true when no message manager exists at all. The missing folder is then reported on
    // stderr, and the empty result ends the caller's loop without a dialog.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        std::fprintf (stderr, "Vexel: %s\n", message.toRawUTF8());
        return {};
    }

    auto& dialogs = platform::DialogService::Get();
    platform::MessageBoxRequest alert;
    alert.icon = juce::MessageBoxIconType::NoIcon;
    alert.title = "Error";
    alert.message = message;
    alert.buttons = { { "Locate", locateResult }, { "Cancel", cancelResult } };
    alert.lookAndFeel = dialogLookAndFeel;

    platform::FileChooserRequest chooser;
    chooser.kind = platform::FileChooserRequest::Kind::folder;
    chooser.title = "Please select your " + juce::String (libraryFolderName) + " Folder";
    chooser.initialLocation = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    chooser.lookAndFeel = dialogLookAndFeel;

    // A chooser cancelled brings the alert back with the same folder.
    while (dialogs.ShowMessageBox (alert) == locateResult)
        if (const auto chosen = dialogs.ChooseFile (chooser); chosen.has_value() && *chosen != juce::File())
            return *chosen;
    // Any answer other than Locate ends up here, not just Cancel.
    return {};
}

bool NorvellFindFolder::SetLibraryFolder (const juce::File& folder)
{
    platform::RegistryKey key (registryKeyPath);
    // Emptied whether or not the write succeeds, so no path from before the change stays cached.
    cachedLibraryFolder = juce::File();
    return key.SetStringValue (libraryPathValue, folder.getFullPathName());
}

} // namespace NORVELL_VEXEL

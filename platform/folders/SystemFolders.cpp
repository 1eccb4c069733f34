/*
 * Resolves the data and configuration roots from the environment on each call, and builds product
 * folders and the process's temporary folder from there. The results are only paths; apart from
 * the temporary folder, nothing is created here.
 */
#include "SystemFolders.h"

#include <cstdlib>

namespace platform
{
namespace
{
juce::File folderFromEnvironment (const char* overrideVariable, const char* xdgVariable, const char* homeRelative)
{
    if (const char* value = std::getenv (overrideVariable); value != nullptr && *value != 0)
        return juce::File (juce::String::fromUTF8 (value));
    // Only an absolute path counts: XDG_CONFIG_HOME=conf is passed over and ~/.config is used.
    if (const char* value = std::getenv (xdgVariable); value != nullptr && *value == '/')
        return juce::File (juce::String::fromUTF8 (value));
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (homeRelative);
}
} // namespace

juce::File SystemFolders::GetCommonApplicationDataFolder()
{
    return folderFromEnvironment (dataOverrideVariable, "XDG_DATA_HOME", ".local/share");
}

juce::File SystemFolders::GetUserConfigurationFolder()
{
    return folderFromEnvironment (configOverrideVariable, "XDG_CONFIG_HOME", ".config");
}

juce::File SystemFolders::GetDataFolder (const juce::String& maker, const juce::String& product)
{
    return GetCommonApplicationDataFolder().getChildFile (maker).getChildFile (product);
}

juce::File SystemFolders::GetTemporaryFolder()
{
    // A local static is built once, even when threads race to the first call, and destroyed at
    // normal exit.
    static PrivateTemporaryFolder processFolder ("vexel-process");
    return processFolder.GetFolder();
}

juce::String SystemFolders::FromStoredPath (const juce::String& storedPath)
{
    return storedPath.replaceCharacter ('\\', '/');
}

bool SystemFolders::IsPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsChar ('/') && ! name.containsChar ('\\') && ! name.containsChar (0);
}

PrivateTemporaryFolder::PrivateTemporaryFolder (const juce::String& prefix) : owned (prefix.toStdString())
{
    // When the folder couldn't be made, `folder` stays an empty File, which GetTemporaryFolder()
    // then returns too.
    if (owned.IsValid())
        folder = juce::File (juce::String::fromUTF8 (owned.GetPath().c_str()));
}

} // namespace platform

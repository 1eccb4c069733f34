#pragma once

#include "platform/temp/OwnedTemporaryFolder.h"

#include <juce_core/juce_core.h>

namespace platform
{
/** Where the system keeps its files on this platform. Tests point the data and
    configuration roots at a temporary folder through VEXEL_DATA_DIR and
    VEXEL_CONFIG_DIR, so nothing they do touches the real home folder. */
class SystemFolders
{
public:
    static constexpr const char* dataOverrideVariable = "VEXEL_DATA_DIR";
    static constexpr const char* configOverrideVariable = "VEXEL_CONFIG_DIR";

    /** The common application-data folder: VEXEL_DATA_DIR, else $XDG_DATA_HOME,
        else ~/.local/share. */
    static juce::File GetCommonApplicationDataFolder();

    /** The per-user configuration root: VEXEL_CONFIG_DIR, else $XDG_CONFIG_HOME,
        else ~/.config. */
    static juce::File GetUserConfigurationFolder();

    /** GetCommonApplicationDataFolder() / maker / product. */
    static juce::File GetDataFolder (const juce::String& maker, const juce::String& product);

    /** A private folder of this process (mode 0700), created on first use and
        removed when the process ends; the folders that killed processes left
        behind go when it is made. */
    static juce::File GetTemporaryFolder();

    /** A stored path as this platform reads it: backslashes become slashes. */
    static juce::String FromStoredPath (const juce::String& storedPath);

    /** True when `name` is a single plain path component: not empty, no
        separator of either kind, not "." or "..". */
    static bool IsPlainFileName (const juce::String& name);

    SystemFolders() = delete;
};

/** A folder of this process in the system's temporary folder, as the
    toolkit's files see it (see OwnedTemporaryFolder). */
class PrivateTemporaryFolder
{
public:
    explicit PrivateTemporaryFolder (const juce::String& prefix = "vexel");

    PrivateTemporaryFolder (const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator= (const PrivateTemporaryFolder&) = delete;

    const juce::File& GetFolder() const noexcept { return folder; }
    bool IsValid() const noexcept { return owned.IsValid(); }

private:
    OwnedTemporaryFolder owned;
    juce::File folder;
};

} // namespace platform

#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class LookAndFeel;
}

namespace NORVELL_VEXEL
{
/** Where the plug-in keeps its files: the data folder with the settings
    files, the resources folder, the user effect presets, a temporary folder
    and the library folder named by the registry value LIB_PATH. One per
    process, created with the first plug-in instance and deleted with the last.

    The temporary folder lies inside the process's private temporary folder,
    so no other process's files are ever deleted with it; the folders that
    killed processes left behind go when a process makes its own. */
class NorvellFindFolder
{
public:
    static constexpr const char* makerName = "Norvell";
    static constexpr const char* productName = "Vexel";
    static constexpr const char* registryKeyPath = "HKEY_CURRENT_USER\\SOFTWARE\\Norvell\\Vexel";
    static constexpr const char* libraryPathValue = "LIB_PATH";
    static constexpr const char* libraryFolderName = "Vexel Library";
    // The missing-library alert's buttons.
    static constexpr int locateResult = 1;
    static constexpr int cancelResult = 0;

    static NorvellFindFolder* CreateInstance();
    /** The singleton, created on first use; never null. */
    static NorvellFindFolder* GetInstance();
    static NorvellFindFolder* GetExistingInstance() noexcept { return instance; }
    static void DeleteInstance();

    NorvellFindFolder();
    virtual ~NorvellFindFolder();

    NorvellFindFolder (const NorvellFindFolder&) = delete;
    NorvellFindFolder& operator= (const NorvellFindFolder&) = delete;

    /** The library folder: cached, else the registry value, else "Vexel
        Library" in the data folder. While that folder is missing an alert
        (through the dialog service) offers Locate, which opens a folder
        chooser and stores the chosen folder, or Cancel. The result is cached,
        also a missing one after Cancel, so the alert is not shown again until
        SetLibraryFolder; it may not exist. The alert and the chooser are
        modal and belong to the message thread: elsewhere the search gives up
        at once. */
    virtual juce::File GetLibraryFolder();
    /** The folder the registry value names, asking nobody; empty when it names none. */
    juce::File GetStoredLibraryFolder() const;
    /** "Vexel Library" in the data folder: the library folder while the registry names none. */
    juce::File GetDefaultLibraryFolder() const { return dataFolder.getChildFile (libraryFolderName); }
    /** Writes the registry value and forgets the cached folder; false when it
        could not be written. */
    virtual bool SetLibraryFolder (const juce::File& folder);

    virtual juce::File GetStandalonePrefsFile() const { return dataFolder.getChildFile ("standalone.prefs"); }
    virtual juce::File GetLastPresetPrefsFile() const { return dataFolder.getChildFile ("last_preset.prefs"); }
    virtual juce::File GetLastControllerPrefsFile() const { return dataFolder.getChildFile ("last_controller.prefs"); }
    virtual juce::File GetSampleBrowserPrefsFile() const { return dataFolder.getChildFile ("sample_browser.prefs"); }
    virtual juce::File GetPluginPrefsFile() const { return dataFolder.getChildFile ("plugin.prefs"); }
    virtual juce::File GetMidiPrefsFile() const { return dataFolder.getChildFile ("midi.prefs"); }
    virtual juce::File GetPresetEditPrefsFile() const { return dataFolder.getChildFile ("preset_edit.prefs"); }
    virtual juce::File GetDataFolder() const { return dataFolder; }
    virtual juce::File GetResourcesFolder() const { return dataFolder.getChildFile ("Resources"); }
    virtual juce::File GetTempFolder() const { return tempFolder; }
    virtual juce::File GetFxPresetsFile() const { return dataFolder.getChildFile ("Fx").getChildFile ("presets.fx"); }
    juce::File GetLibraryPathPrefsFile() const { return dataFolder.getChildFile ("library_path.prefs"); }
    /** "library_path.prefs" as it was opened at construction (no key of it is
        used; nothing here writes it, so it is never changed). */
    const juce::StringPairArray& GetLibraryPathPrefs() const noexcept { return libraryPathPrefs; }

    /** The look and feel of the folder finder's alert (not owned). */
    void SetDialogLookAndFeel (juce::LookAndFeel* lookAndFeel) noexcept { dialogLookAndFeel = lookAndFeel; }
    juce::LookAndFeel* GetDialogLookAndFeel() const noexcept { return dialogLookAndFeel; }

private:
    /** Asks for the missing folder: the located folder, or nothing for Cancel. */
    juce::File AskForLibraryFolder (const juce::File& missingFolder);

    juce::File cachedLibraryFolder;
    juce::File dataFolder;
    juce::File tempFolder;
    juce::StringPairArray libraryPathPrefs;
    juce::LookAndFeel* dialogLookAndFeel = nullptr;

    static NorvellFindFolder* instance;
};

} // namespace NORVELL_VEXEL

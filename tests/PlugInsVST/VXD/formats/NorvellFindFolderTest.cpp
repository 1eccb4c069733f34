/*
 * Runs the folder finder against a test data folder, a registry key and scripted dialogs, and
 * checks which paths it answers, what it leaves on disk and when it asks the user. The fixture
 * works out the expected paths itself, so the finder is compared with independent values. Folders
 * and registry values are prepared before a finder is built, because its constructor already makes
 * the data folder and clears the temporary one. The question about a missing library waits until
 * GetLibraryFolder is called. Inner braces end a finder's life early, so a test can look at the
 * disk after the destructor has run.
 */
#include "tests/PlugInsVST/VXD/storage/StorageTestFolder.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/formats/NorvellFindFolder.h"

#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class NorvellFindFolderTest : public ::testing::Test
{
protected:
    juce::File DataFolder() const { return folders.Get ("data").getChildFile ("Norvell").getChildFile ("Vexel"); }
    juce::File DefaultLibrary() const { return DataFolder().getChildFile ("Vexel Library"); }
    platform::RegistryKey Registry() const { return platform::RegistryKey (NorvellFindFolder::registryKeyPath); }

    // Members are built in this order and destroyed in reverse. The toolkit therefore outlives
    // everything that uses JUCE, and dialogs must stand before useDialogs, which is constructed
    // from it.
    juce::ScopedJuceInitialiser_GUI toolkit;
    ScopedTestFolders folders;
    ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs { dialogs };
};
} // namespace

TEST_F (NorvellFindFolderTest, TheFirstRunMakesTheDataFolderAndNamesEveryFileInIt)
{
    // The folder has to be absent here, or its existence below would not prove that the
    // constructor made it.
    ASSERT_FALSE (DataFolder().exists());
    NorvellFindFolder finder;
    EXPECT_TRUE (DataFolder().getChildFile ("Fx").isDirectory()) << "made with its missing parents";
    EXPECT_EQ (finder.GetDataFolder(), DataFolder());

    struct Case
    {
        juce::File file;
        const char* relative;
    };
    const Case cases[] = {
        { finder.GetStandalonePrefsFile(), "standalone.prefs" },
        { finder.GetLastPresetPrefsFile(), "last_preset.prefs" },
        { finder.GetLastControllerPrefsFile(), "last_controller.prefs" },
        { finder.GetSampleBrowserPrefsFile(), "sample_browser.prefs" },
        { finder.GetPluginPrefsFile(), "plugin.prefs" },
        { finder.GetMidiPrefsFile(), "midi.prefs" },
        { finder.GetPresetEditPrefsFile(), "preset_edit.prefs" },
        { finder.GetResourcesFolder(), "Resources" },
        { finder.GetFxPresetsFile(), "Fx/presets.fx" },
        { finder.GetLibraryPathPrefsFile(), "library_path.prefs" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.file, DataFolder().getChildFile (c.relative)) << c.relative;

    // The temporary folder is this process's own, never one that other processes share.
    const juce::File processFolder = platform::SystemFolders::GetTemporaryFolder();
    EXPECT_TRUE (finder.GetTempFolder().isAChildOf (processFolder)) << finder.GetTempFolder().getFullPathName();
    EXPECT_NE (finder.GetTempFolder(), juce::File (platform::OwnedTemporaryFolder::SystemTemporaryRoot().string()).getChildFile ("Vexel"));
    // The default library does not exist in this test, so a lookup of it would ask the user.
    // Neither the constructor nor the getters above may trigger that.
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "no folder was asked for yet";
}

TEST_F (NorvellFindFolderTest, TheLibraryPathSettingsAreOpenedAsTheyAreAndNeverWritten)
{
    const juce::File prefs = DataFolder().getChildFile ("library_path.prefs");
    struct Case
    {
        const char* what;
        juce::String text;
        // Number of properties the finder should hold after opening the text: 1 for the single
        // VALUE element, 0 when the text can't be used.
        int values;
    };
    const Case cases[] = {
        { "a properties file", "<PROPERTIES><VALUE name=\"kept\" val=\"1\"/></PROPERTIES>", 1 },
        { "junk", "not a properties file", 0 },
        { "another root", "<OTHER/>", 0 },
        { "no file", {}, 0 },
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE (DataFolder().createDirectory());
        prefs.deleteFile();
        // An empty text stands for the row without a file, so nothing is written and the finder
        // starts with the path absent.
        if (c.text.isNotEmpty())
        {
            ASSERT_TRUE (prefs.replaceWithText (c.text));
        }
        {
            // The scope destroys the finder before the file is compared, so a save made on
            // destruction would be caught too.
            NorvellFindFolder finder;
            EXPECT_EQ (finder.GetLibraryPathPrefs().size(), c.values) << c.what;
        }
        // A missing file counts as an empty string, which lets the "no file" row share the
        // comparison with the others.
        EXPECT_EQ (prefs.existsAsFile() ? prefs.loadFileAsString() : juce::String(), c.text) << c.what << ": left as it was";
    }
}

TEST_F (NorvellFindFolderTest, ATemporaryFolderLeftBehindIsEmptiedAndTheFinderRemovesItsOwn)
{
    // Kept outside the scope because the path is still needed once the finder that named it is
    // gone.
    juce::File temporary;
    {
        NorvellFindFolder first;
        temporary = first.GetTempFolder();
    }
    EXPECT_FALSE (temporary.exists()) << "the finder deletes its temporary folder";
    // What an earlier finder of the process left (say it ended before its destructor ran).
    ASSERT_TRUE (temporary.getChildFile ("temp_1.vxd_default_preset").create());
    {
        // Takes the same temporary path as the first finder, so the file planted above lies in its
        // way and must be gone when the constructor returns.
        NorvellFindFolder second;
        EXPECT_FALSE (temporary.exists()) << "deleted with its content, absent until a writer makes it";
        // File::create also makes the missing parent folder, so this plays the writer that brings
        // the folder back. The destructor then has content to delete.
        ASSERT_TRUE (temporary.getChildFile ("export.vxk").create());
    }
    EXPECT_FALSE (temporary.exists()) << "the finder deletes its temporary folder with its content";
}

TEST_F (NorvellFindFolderTest, TheLibraryFolderIsTheRegistryValueOrTheDefaultOne)
{
    // Both candidate folders exist from the start, since a missing one would lead to a question
    // instead of an answer.
    ASSERT_TRUE (DefaultLibrary().createDirectory());
    const juce::File stored = folders.Get ("Stored Library");
    ASSERT_TRUE (stored.createDirectory());

    struct Case
    {
        const char* name;
        // nullopt leaves the registry value absent, while an empty string is really stored. The
        // two are separate cases with the same result.
        std::optional<juce::String> value;
        juce::File expected;
    };
    // Only an absolute path is taken from the registry: "Library" falls back to the default. In
    // the last row a path such as /a/b is stored as \a\b and must still lead to the same folder.
    const Case cases[] = {
        { "no value", std::nullopt, DefaultLibrary() },
        { "an empty value", juce::String(), DefaultLibrary() },
        { "a relative path", juce::String ("Library"), DefaultLibrary() },
        { "a stored folder", stored.getFullPathName(), stored },
        { "backslashes", stored.getFullPathName().replaceCharacter ('/', '\\'), stored },
    };
    for (const auto& c : cases)
    {
        auto registry = Registry();
        // Clears what the previous row stored, otherwise the "no value" case would depend on the
        // order of the rows.
        registry.DeleteValue (NorvellFindFolder::libraryPathValue);
        if (c.value.has_value())
        {
            ASSERT_TRUE (registry.SetStringValue (NorvellFindFolder::libraryPathValue, *c.value)) << c.name;
        }
        // Each row needs a new finder, because one that has already answered keeps its folder and
        // would not see the changed value.
        NorvellFindFolder finder;
        EXPECT_EQ (finder.GetLibraryFolder(), c.expected) << c.name;
    }
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "existing folders are not asked for";
}

TEST_F (NorvellFindFolderTest, AMissingLibraryIsAskedForUntilLocatedOrCancelledAndCancelIsKept)
{
    const juce::File located = folders.Get ("Located");
    ASSERT_TRUE (located.createDirectory());
    // Declared before the finders so that it outlives them; they are handed only its address.
    juce::LookAndFeel_V2 dialogLook;

    struct Case
    {
        const char* name;
        // Button results in the order they are given: 1 is Locate, 0 is Cancel. A chooser answer
        // of nullopt means the chooser was cancelled.
        std::vector<int> boxAnswers;
        std::vector<std::optional<juce::File>> chooserAnswers;
        juce::File expected;
        size_t boxes;
        size_t choosers;
    };
    // Cancelling the chooser leads back to the message box, not out of the search. In the last row
    // that gives box 1, chooser cancelled, box 1 again, chooser returns the folder: two boxes and
    // two choosers.
    const Case cases[] = {
        { "cancel at once", { 0 }, {}, DefaultLibrary(), 1, 0 },
        { "locate, cancel the chooser, then cancel", { 1, 0 }, { std::nullopt }, DefaultLibrary(), 2, 1 },
        { "locate a folder", { 1 }, { located }, located, 1, 1 },
        { "cancel the chooser, then locate", { 1, 1 }, { std::nullopt, located }, located, 2, 2 },
    };
    for (const auto& c : cases)
    {
        // A row that located a folder has stored it. Left in place, the next finder would find an
        // existing library and ask nothing.
        Registry().DeleteValue (NorvellFindFolder::libraryPathValue);
        ScriptedDialogService script;
        script.messageBoxAnswers.assign (c.boxAnswers.begin(), c.boxAnswers.end());
        script.fileAnswers.assign (c.chooserAnswers.begin(), c.chooserAnswers.end());
        // Replaces the fixture's dialog service for this row only, so the counts below start at
        // zero each time.
        platform::ScopedDialogService use (script);

        NorvellFindFolder finder;
        finder.SetDialogLookAndFeel (&dialogLook);
        // After a cancel the default path is returned even though no such folder exists, so
        // callers can't take the result as proof of a folder.
        EXPECT_EQ (finder.GetLibraryFolder(), c.expected) << c.name;
        ASSERT_EQ (script.messageBoxes.size(), c.boxes) << c.name;
        EXPECT_EQ (script.fileChoosers.size(), c.choosers) << c.name;
        for (const auto& box : script.messageBoxes)
        {
            EXPECT_EQ (box.title, "Error") << c.name;
            EXPECT_EQ (box.message, "Can not find Vexel Library folder:\n" + DefaultLibrary().getFullPathName()) << c.name;
            EXPECT_EQ (box.icon, juce::MessageBoxIconType::NoIcon) << c.name;
            EXPECT_EQ (box.lookAndFeel, &dialogLook) << c.name;
            ASSERT_EQ (box.buttons.size(), 2u) << c.name;
            EXPECT_EQ (box.buttons[0].text, "Locate");
            EXPECT_EQ (box.buttons[0].result, 1);
            EXPECT_EQ (box.buttons[1].text, "Cancel");
            EXPECT_EQ (box.buttons[1].result, 0);
        }
        for (const auto& chooser : script.fileChoosers)
        {
            EXPECT_EQ (chooser.kind, platform::FileChooserRequest::Kind::folder);
            EXPECT_EQ (chooser.title, "Please select your Vexel Library Folder");
            EXPECT_EQ (chooser.initialLocation, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
        }

        // The answer is kept: no second question in this process, and a located folder is stored.
        EXPECT_EQ (finder.GetLibraryFolder(), c.expected) << c.name;
        EXPECT_EQ (script.messageBoxes.size(), c.boxes) << c.name;
        const auto value = Registry().GetStringValue (NorvellFindFolder::libraryPathValue);
        if (c.expected == located)
        {
            EXPECT_EQ (value, std::optional<juce::String> (located.getFullPathName())) << c.name;
        }
        else
        {
            // A cancel is not written to the registry. It lasts only as long as the finder: the
            // second row is asked again although the first row ended in a cancel.
            EXPECT_EQ (value, std::nullopt) << c.name;
        }
    }
}

TEST_F (NorvellFindFolderTest, OffTheMessageThreadAMissingLibraryIsNotAskedFor)
{
    NorvellFindFolder finder;
    juce::File found;
    std::thread worker ([&] { found = finder.GetLibraryFolder(); });
    // Joining before the check makes the worker's write to found visible here and keeps the two
    // threads from touching it at once.
    worker.join();
    EXPECT_EQ (found, DefaultLibrary());
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

TEST_F (NorvellFindFolderTest, SetLibraryFolderIsReadAgainHereAndByTheNextProcess)
{
    const juce::File first = folders.Get ("First"), second = folders.Get ("Second Library");
    ASSERT_TRUE (first.createDirectory());
    ASSERT_TRUE (second.createDirectory());
    NorvellFindFolder finder;
    ASSERT_TRUE (finder.SetLibraryFolder (first));
    // This read matters for the next step: it makes the finder cache the first folder, so the
    // second call has something to forget.
    EXPECT_EQ (finder.GetLibraryFolder(), first);
    ASSERT_TRUE (finder.SetLibraryFolder (second));
    EXPECT_EQ (finder.GetLibraryFolder(), second) << "the cached folder is forgotten";

    // Another process with the same configuration folder finds it.
    juce::ChildProcess reader;
    ASSERT_TRUE (reader.start (VEXEL_LIBRARY_FOLDER_READER_PATH));
    // Reading to the end waits for the child to finish, so the exit code below is final. The trim
    // removes the line ending after the path.
    const juce::String printed = reader.readAllProcessOutput().trim();
    EXPECT_EQ (reader.getExitCode(), 0u);
    EXPECT_EQ (printed, second.getFullPathName());
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

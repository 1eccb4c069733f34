#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace
{
/** Points the data and configuration roots at a fresh folder for one test. */
class FoldersTest : public ::testing::Test
{
protected:
    PrivateTemporaryFolder root { "vexel-folders-test" };

    void SetUp() override
    {
        ASSERT_TRUE (root.IsValid());
        setenv (SystemFolders::dataOverrideVariable, root.GetFolder().getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv (SystemFolders::configOverrideVariable, root.GetFolder().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    }

    juce::File Config() const { return root.GetFolder().getChildFile ("config"); }
};
} // namespace

TEST_F (FoldersTest, DataFolderIsMakerAndProductBelowTheOverride)
{
    EXPECT_EQ (SystemFolders::GetDataFolder ("Norvell", "Vexel"),
               root.GetFolder().getChildFile ("data/Norvell/Vexel"));
    EXPECT_EQ (SystemFolders::GetUserConfigurationFolder(), Config());
}

TEST_F (FoldersTest, WithoutOverrideTheXdgFolderIsUsed)
{
    const auto saved = juce::String (std::getenv (SystemFolders::dataOverrideVariable));
    unsetenv (SystemFolders::dataOverrideVariable);
    const auto xdg = root.GetFolder().getChildFile ("xdg");
    setenv ("XDG_DATA_HOME", xdg.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (SystemFolders::GetCommonApplicationDataFolder(), xdg);
    setenv (SystemFolders::dataOverrideVariable, saved.toRawUTF8(), 1);
}

TEST_F (FoldersTest, TemporaryFoldersArePrivateAndRemovedByTheirOwner)
{
    juce::File made;
    {
        PrivateTemporaryFolder folder ("vexel-unit");
        ASSERT_TRUE (folder.IsValid());
        made = folder.GetFolder();
        EXPECT_TRUE (made.isDirectory());
        EXPECT_TRUE (made.getChildFile ("inner/file.txt").create().wasOk());
        PrivateTemporaryFolder another ("vexel-unit");
        EXPECT_NE (another.GetFolder(), made);
    }
    EXPECT_FALSE (made.exists());

    const auto processFolder = SystemFolders::GetTemporaryFolder();
    EXPECT_TRUE (processFolder.isDirectory());
    EXPECT_EQ (SystemFolders::GetTemporaryFolder(), processFolder) << "one per process";
}

TEST (SystemFolders, StoredPathsAndPlainNames)
{
    EXPECT_EQ (SystemFolders::FromStoredPath ("Factory\\Kits\\Kick.wav"), "Factory/Kits/Kick.wav");

    struct Case { const char* name; bool plain; };
    const Case cases[] = {
        { "Kick.wav", true }, { "My Project", true }, { "", false }, { ".", false }, { "..", false },
        { "a/b", false }, { "a\\b", false }, { "/etc", false }, { "..\\x", false }, { "...", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SystemFolders::IsPlainFileName (c.name), c.plain) << c.name;
}

TEST_F (FoldersTest, RegistryValuesRoundTripAndPersist)
{
    RegistryKey key ("HKEY_CURRENT_USER\\SOFTWARE\\Norvell\\Vexel");
    ASSERT_TRUE (key.IsValid());
    EXPECT_EQ (key.GetFile(), Config().getChildFile ("Norvell/Vexel/registry.xml"));
    EXPECT_FALSE (key.GetStringValue ("LIB_PATH").has_value());

    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/music/Vexel Library"));
    ASSERT_TRUE (key.SetStringValue ("Other", "x & <y>"));
    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/music/Moved"));

    RegistryKey reopened ("HKEY_CURRENT_USER\\SOFTWARE\\Norvell\\Vexel");
    EXPECT_EQ (reopened.GetStringValue ("LIB_PATH").value_or (""), "/music/Moved");
    EXPECT_EQ (reopened.GetStringValue ("lib_path").value_or (""), "/music/Moved") << "value names ignore case";
    EXPECT_EQ (reopened.GetStringValue ("Other").value_or (""), "x & <y>");

    EXPECT_TRUE (reopened.DeleteValue ("Other"));
    EXPECT_FALSE (key.GetStringValue ("Other").has_value());

    // No temporary file is left beside the key after the replacing writes.
    EXPECT_EQ (key.GetFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST_F (FoldersTest, RegistryRefusesKeysOutsideTheUserSoftwareTree)
{
    const char* bad[] = { "HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvell", "HKEY_CURRENT_USER\\SOFTWARE",
                          "HKEY_CURRENT_USER\\SOFTWARE\\..\\Escape", "HKEY_CURRENT_USER\\Environment\\X" };
    for (auto* path : bad)
    {
        RegistryKey key (path);
        EXPECT_FALSE (key.IsValid()) << path;
        EXPECT_FALSE (key.SetStringValue ("LIB_PATH", "/x")) << path;
    }
}

TEST_F (FoldersTest, RegistryFileThatIsGarbageReadsAsEmptyAndIsReplacedOnWrite)
{
    RegistryKey key ("HKEY_CURRENT_USER\\SOFTWARE\\Norvell\\Vexel");
    ASSERT_TRUE (key.GetFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (key.GetFile().replaceWithText ("<<< not xml"));
    EXPECT_FALSE (key.GetStringValue ("LIB_PATH").has_value());
    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/fresh"));
    EXPECT_EQ (key.GetStringValue ("LIB_PATH").value_or (""), "/fresh");
}

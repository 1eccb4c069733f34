/*
 * Checks where the program keeps its data, configuration, temporary files and registry-style
 * values, and that temporary folders go when they should. The tests steer the code through
 * environment variables, which belong to the whole process: FoldersTest overrides the data and
 * configuration roots before each test, and StartHolder changes TMPDIR until AbandonedFoldersTest
 * puts it back. Folder clean-up across processes is tried with real child programs, started,
 * killed and ended in a set order, since it depends on which process ids are alive. Registry keys
 * are written to and read from an XML file below the overridden configuration root.
 */
#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"
#include "platform/temp/OwnedTemporaryFolder.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace platform;
namespace fs = std::filesystem;

namespace
{
/** Points the data and configuration roots at a fresh folder for one test. */
class FoldersTest : public ::testing::Test
{
protected:
    // A new fixture object is made for each test, so this folder is new each time and goes, with
    // what the test wrote, when the fixture is destroyed.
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
    // Copied before unsetenv, because the pointer getenv returns belongs to the environment and
    // may not outlive the change.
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

namespace
{
/** A running holder program (see TemporaryFolderHolder.cpp) with TMPDIR set
    to a folder of the test: it has made its private folder there and keeps
    it until its input is closed. */
struct Holder
{
    // Kill and End need a started holder, so the tests check folder first: given -1, waitpid waits
    // for any child and kill signals every process it may.
    pid_t pid = -1;
    int input = -1;
    fs::path folder;

    /** Closes its input: it ends as a process ends, removing its folder. */
    void End()
    {
        if (input >= 0)
            ::close (input);
        input = -1;
        // Waiting reaps the child and also makes sure that its own clean-up has finished, so the
        // caller can check the disk at once.
        int status = 0;
        ::waitpid (pid, &status, 0);
    }

    // SIGKILL cannot be caught, so the holder removes nothing. End must still follow, because an
    // unreaped process keeps its id and is not gone altogether.
    void Kill()
    {
        ::kill (pid, SIGKILL);
        End();
    }
};

// Starts the program with its input and output on two pipes and returns once it has printed its
// folder's path, so that folder exists by then. On failure the result is a Holder with an empty
// folder, which the callers' is_directory checks turn into a test failure.
Holder StartHolder (const fs::path& temporaryRoot)
{
    // Close-on-exec, so no other holder keeps this one's input open.
    int toChild[2], fromChild[2];
    if (::pipe2 (toChild, O_CLOEXEC) != 0 || ::pipe2 (fromChild, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // dup2 clears close-on-exec on the copy, so descriptors 0 and 1 survive into the program. The
    // actions run in the order added, so the originals are closed only after they have been
    // copied.
    posix_spawn_file_actions_adddup2 (&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2 (&actions, fromChild[1], 1);
    for (const int end : { toChild[0], toChild[1], fromChild[0], fromChild[1] })
        posix_spawn_file_actions_addclose (&actions, end);

    setenv ("TMPDIR", temporaryRoot.c_str(), 1);
    Holder holder;
    char* argv[] = { const_cast<char*> (VEXEL_TEMPORARY_FOLDER_HOLDER_PATH), nullptr };
    const auto spawned = posix_spawn (&holder.pid, argv[0], &actions, nullptr, argv, environ);
    // The child's ends are closed next in this process. Were fromChild[1] left open, the read loop
    // below would never see end of file from a holder that died without a word.
    posix_spawn_file_actions_destroy (&actions);
    ::close (toChild[0]);
    ::close (fromChild[1]);
    holder.input = toChild[1];
    if (spawned != 0)
    {
        ::close (fromChild[0]);
        return {};
    }

    std::string line;
    char c = 0;
    while (::read (fromChild[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close (fromChild[0]);
    holder.folder = line;
    return holder;
}

/** TMPDIR as the test main set it, put back after each holder started. */
class AbandonedFoldersTest : public ::testing::Test
{
protected:
    void TearDown() override { setenv ("TMPDIR", savedTemporary.c_str(), 1); }

    std::string savedTemporary = std::getenv ("TMPDIR") != nullptr ? std::getenv ("TMPDIR") : "/tmp";
    fs::path root = vexel_test::FreshTestFolder ("tmp");
};
} // namespace

TEST (OwnedTemporaryFolder, NamesCarryTheOwnersProcessId)
{
    // A pid of 0 means that the name has no owner to be found. vexel-processes shares the prefix's
    // letters but not the dash that must come straight after it.
    const struct { const char* name; long pid; } cases[] = {
        { "vexel-process-4242-aB3dE9", 4242 },
        { "vexel-process-1-000000", 1 },
        { "vexel-process-4242-aB3dE", 0 },       // the unique part is six characters
        { "vexel-process-4242-aB3dE9x", 0 },
        { "vexel-process-4242-aB3.E9", 0 },
        { "vexel-process--aB3dE9", 0 },          // no process id
        { "vexel-process-0-aB3dE9", 0 },
        { "vexel-process-x42-aB3dE9", 0 },
        { "vexel-process-12345678901-aB3dE9", 0 }, // longer than any process id
        { "vexel-processes-4242-aB3dE9", 0 },
        { "vexel-test-4242-aB3dE9", 0 },          // another prefix
        { "vexel-process-aB3dE9", 0 },            // the old form, without an owner
    };
    for (const auto& c : cases)
        EXPECT_EQ (OwnedTemporaryFolder::OwnerOfName (c.name, "vexel-process"), c.pid) << c.name;

    // Made in the process's temporary folder with the process's id in its name.
    OwnedTemporaryFolder folder ("vexel-owned", vexel_test::FreshTestFolder());
    ASSERT_TRUE (folder.IsValid());
    EXPECT_EQ (OwnedTemporaryFolder::OwnerOfName (folder.GetPath().filename().string(), "vexel-owned"), (long) ::getpid());
    struct stat info {};
    ASSERT_EQ (::stat (folder.GetPath().c_str(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (AbandonedFoldersTest, AFolderLeftByAKilledProcessGoesWhenTheNextProcessStarts)
{
    auto killed = StartHolder (root);
    // Started before the first one is killed, so its own start-up clean-up finds no dead owner's
    // folder and leaves that work to the third holder.
    auto alive = StartHolder (root);
    ASSERT_TRUE (fs::is_directory (killed.folder)) << killed.folder;
    ASSERT_TRUE (fs::is_directory (alive.folder)) << alive.folder;
    std::ofstream (killed.folder / "kept.txt") << "what the killed process wrote";
    const auto deadPid = killed.pid;
    killed.Kill();
    ASSERT_TRUE (fs::is_directory (killed.folder)) << "a killed process cannot remove its folder";

    // Names of our form that are not our abandoned folders: left alone.
    const auto dead = std::to_string ((long) deadPid);
    // Except for the one with x, the decoys below carry the dead process's id, so it is their
    // type, prefix or owner, not a live process, that spares them. The target's subfolder would
    // vanish if the link were followed.
    const auto target = root / "target";
    fs::create_directories (target / "inside");
    std::ofstream (root / ("vexel-process-" + dead + "-file01")) << "a file, not a folder";
    fs::create_directory_symlink (target, root / ("vexel-process-" + dead + "-link01"));
    fs::create_directories (root / "vexel-process-x-abcdef");
    fs::create_directories (root / ("vexel-processes-" + dead + "-abcdef"));
    fs::create_directories (root / ("vexel-test-" + dead + "-abcdef"));
    const auto foreign = root / ("vexel-process-" + dead + "-other1");
    fs::create_directories (foreign);
    // Giving a folder away needs privilege. Where chown fails the folder is still the test user's
    // own and bears a dead id, so the expectation further down turns round: it must go.
    const bool foreignOwned = ::chown (foreign.c_str(), 65534, 65534) == 0; // only when the test may give it away

    auto next = StartHolder (root);
    ASSERT_TRUE (fs::is_directory (next.folder));
    EXPECT_FALSE (fs::exists (killed.folder)) << "the killed process's folder goes when the next one starts";
    EXPECT_TRUE (fs::is_directory (alive.folder)) << "a live process's folder stays";
    EXPECT_TRUE (fs::is_regular_file (root / ("vexel-process-" + dead + "-file01")));
    EXPECT_TRUE (fs::is_symlink (root / ("vexel-process-" + dead + "-link01")));
    EXPECT_TRUE (fs::is_directory (target / "inside")) << "a link is never followed";
    EXPECT_TRUE (fs::is_directory (root / "vexel-process-x-abcdef"));
    EXPECT_TRUE (fs::is_directory (root / ("vexel-processes-" + dead + "-abcdef")));
    EXPECT_TRUE (fs::is_directory (root / ("vexel-test-" + dead + "-abcdef")));
    if (foreignOwned)
        EXPECT_TRUE (fs::is_directory (foreign)) << "another user's folder stays";
    else
        EXPECT_FALSE (fs::exists (foreign)) << "our own folder of a dead process goes";

    // Processes that end as processes do remove their own folders.
    alive.End();
    next.End();
    EXPECT_FALSE (fs::exists (alive.folder));
    EXPECT_FALSE (fs::exists (next.folder));
}

TEST (SystemFolders, ATestProcessKeepsItsFilesInItsOwnFolder)
{
    // Two test processes started at the same moment never share a path: the
    // test main gave this one a folder of its own, and temporary files of the
    // process (and of the programs it runs) land inside it.
    const fs::path root = std::getenv ("VEXEL_TEST_ROOT");
    ASSERT_EQ (OwnedTemporaryFolder::OwnerOfName (root.filename().string(), "vexel-test"), (long) ::getpid());
    // Compares resolved paths, so a symbolic link in either spelling does not matter, and
    // weakly_canonical accepts paths that do not exist yet. With root /t/r, /t/r/a gives a and
    // counts as inside, while /t/x gives ../x and does not.
    const auto inside = [&root] (const fs::path& path) {
        const auto relative = fs::weakly_canonical (path).lexically_relative (fs::weakly_canonical (root));
        return ! relative.empty() && *relative.begin() != "..";
    };
    EXPECT_TRUE (inside (fs::temp_directory_path()));
    EXPECT_TRUE (inside (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName().toStdString()));
    EXPECT_TRUE (inside (SystemFolders::GetTemporaryFolder().getFullPathName().toStdString()));
    EXPECT_TRUE (inside (OwnedTemporaryFolder::SystemTemporaryRoot()));

    // Each test has its own folder below that root.
    EXPECT_EQ (vexel_test::TestFolder(), root / "SystemFolders" / "ATestProcessKeepsItsFilesInItsOwnFolder");
    EXPECT_EQ (vexel_test::TestFolder ("clicks"), vexel_test::TestFolder() / "clicks");
    std::ofstream (vexel_test::TestFolder() / "left.txt") << "x";
    EXPECT_TRUE (fs::exists (vexel_test::TestFolder() / "left.txt")) << "kept by TestFolder";
    EXPECT_FALSE (fs::exists (vexel_test::FreshTestFolder() / "left.txt")) << "emptied by FreshTestFolder";
}

TEST (SystemFolders, StoredPathsAndPlainNames)
{
    EXPECT_EQ (SystemFolders::FromStoredPath ("Factory\\Kits\\Kick.wav"), "Factory/Kits/Kick.wav");

    struct Case { const char* name; bool plain; };
    // Only . and .. have a special meaning to the file system, so three dots are a plain name. A
    // backslash is refused like a slash, since stored paths use it as a separator.
    const Case cases[] = {
        { "Kick.wav", true }, { "My Project", true }, { "", false }, { ".", false }, { "..", false },
        { "a/b", false }, { "a\\b", false }, { "/etc", false }, { "..\\x", false }, { "...", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SystemFolders::IsPlainFileName (c.name), c.plain) << c.name;
}

TEST_F (FoldersTest, RegistryValuesRoundTripAndPersist)
{
    // The part below HKEY_CURRENT_USER\SOFTWARE becomes folders under the configuration root, with
    // the values in registry.xml.
    RegistryKey key ("HKEY_CURRENT_USER\\SOFTWARE\\Norvell\\Vexel");
    ASSERT_TRUE (key.IsValid());
    EXPECT_EQ (key.GetFile(), Config().getChildFile ("Norvell/Vexel/registry.xml"));
    EXPECT_FALSE (key.GetStringValue ("LIB_PATH").has_value());

    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/music/Vexel Library"));
    ASSERT_TRUE (key.SetStringValue ("Other", "x & <y>"));
    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/music/Moved"));

    // A second object for the same key has nothing but the file to go by. The deletion made
    // through it below is seen by the first, so neither may answer from values it read earlier.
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
    // In turn: another root, no key below SOFTWARE, a .. that would climb out of the folder, and a
    // branch other than SOFTWARE.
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
    // The folder is made by hand because the garbage has to be there before the key's first write.
    ASSERT_TRUE (key.GetFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (key.GetFile().replaceWithText ("<<< not xml"));
    EXPECT_FALSE (key.GetStringValue ("LIB_PATH").has_value());
    ASSERT_TRUE (key.SetStringValue ("LIB_PATH", "/fresh"));
    EXPECT_EQ (key.GetStringValue ("LIB_PATH").value_or (""), "/fresh");
}

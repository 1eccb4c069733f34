/*
 * Checks that a file takes its place only as a whole: content goes to a pending file beside the
 * target, Commit puts it in place, and a writer that gives up or fails leaves the old file and no
 * remains. Each test works in a freshly emptied folder and counts its entries, so a forgotten
 * pending file shows up as one too many. Failures that the test process could not go through
 * itself, a file size limit and a sudden kill, are played in forked children whose effects on disk
 * the parent then inspects.
 */
#include "platform/files/PendingFile.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::PendingFile;

namespace
{
namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so a comparison with real text also
// shows that the file exists.
std::string Read (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Entries (const fs::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator (folder))
        ++count;
    return count;
}

/** Runs `body` in a child process whose files may not grow past `limit`
    bytes (SIGXFSZ ignored, so a write past it fails as on a full disk);
    the child's exit status is what `body` returned. */
template <typename Body>
int WithFileSizeLimit (rlim_t limit, Body body)
{
    // The limit binds the child alone, and changes the body makes to captured variables are lost
    // with it; only the exit status and the disk come back. The child leaves through _exit, so
    // exit handlers inherited from the parent do not run there.
    const pid_t child = ::fork();
    if (child == 0)
    {
        std::signal (SIGXFSZ, SIG_IGN);
        struct rlimit small { limit, limit };
        ::setrlimit (RLIMIT_FSIZE, &small);
        ::_exit (body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    // -1 for a child ended by a signal keeps a crash from passing for success.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

class PendingFileTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = vexel_test::FreshTestFolder(); }
    std::string Path (const char* name) const { return (folder / name).string(); }
    fs::path folder;
};
} // namespace

TEST_F (PendingFileTest, AFileAppearsWholeOnlyWhenCommittedAndAnUncommittedOneLeavesNothing)
{
    std::ofstream (folder / "kept.txt") << "old";
    {
        PendingFile file (Path ("kept.txt"));
        ASSERT_TRUE (file.Write ("new ", 4));
        ASSERT_TRUE (file.Write (std::string (100000, 'n').data(), 100000));
        EXPECT_EQ (Read (folder / "kept.txt"), "old") << "nothing is in place before the commit";
        EXPECT_EQ (Entries (folder), 2) << "the pending file lies beside the target";
    }
    EXPECT_EQ (Read (folder / "kept.txt"), "old") << "an uncommitted file never takes the place";
    EXPECT_EQ (Entries (folder), 1) << "and goes";

    PendingFile file (Path ("deep/er/new.txt"));
    ASSERT_TRUE (file.Write ("header", 6));
    ASSERT_TRUE (file.Write ("body", 4));
    // Going back to 0 overwrites the first six bytes and keeps the four after them, so the commit
    // must not cut the file where the last write ended.
    ASSERT_TRUE (file.Seek (0));
    ASSERT_TRUE (file.Write ("HEADER", 6));
    ASSERT_TRUE (file.Commit());
    EXPECT_EQ (Read (folder / "deep/er/new.txt"), "HEADERbody");
    EXPECT_EQ (Entries (folder / "deep/er"), 1);
}

TEST_F (PendingFileTest, OnlyARegularFileOrAFreeNameIsEverWritten)
{
    std::ofstream (folder / "plain.txt") << "plain";
    // Opening a pipe for writing waits for a reader, and there is none, so a writer that simply
    // opened its target would hang here.
    ASSERT_EQ (::mkfifo ((folder / "pipe").c_str(), 0600), 0);
    fs::create_directories (folder / "empty folder");
    fs::create_symlink ("/dev/null", folder / "link-to-null");
    fs::create_symlink (folder / "pipe", folder / "link-to-pipe");
    fs::create_symlink (folder / "nowhere", folder / "link-to-nothing");
    fs::create_symlink (folder / "plain.txt", folder / "link-to-plain");

    struct Case
    {
        const char* name;
        bool replaced;
    };
    const Case cases[] = { { "pipe", false }, { "empty folder", false }, { "link-to-null", false }, { "link-to-pipe", false },
                           { "link-to-nothing", false }, { "link-to-plain", true }, { "fresh.txt", true } };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ (PendingFile::Replace (Path (c.name), "data", 4, error), c.replaced) << c.name;
        EXPECT_EQ (error.empty(), c.replaced) << c.name << ": " << error;
    }
    EXPECT_TRUE (fs::is_fifo (folder / "pipe"));
    EXPECT_TRUE (fs::is_directory (folder / "empty folder"));
    EXPECT_TRUE (fs::is_symlink (folder / "link-to-null"));
    EXPECT_TRUE (fs::is_symlink (folder / "link-to-plain")) << "a link to a file stays a link";
    EXPECT_EQ (Read (folder / "plain.txt"), "data") << "and the file it leads to is replaced";
    EXPECT_EQ (Read (folder / "fresh.txt"), "data");
    // Seven entries were made above, the file, the pipe, the folder and four links; fresh.txt is
    // the eighth.
    EXPECT_EQ (Entries (folder), 8) << "no pending file is left";

    std::string error;
    EXPECT_FALSE (PendingFile::CreateNew (Path ("plain.txt"), "x", 1, error));
    EXPECT_FALSE (PendingFile::CreateNew (Path ("link-to-nothing"), "x", 1, error));
    EXPECT_TRUE (PendingFile::CreateNew (Path ("another.txt"), "x", 1, error)) << error;
    EXPECT_EQ (Read (folder / "plain.txt"), "data");
}

TEST_F (PendingFileTest, AWriteThatCannotFinishKeepsTheOldFileSaysWhyAndTakesAwayTheFoldersItMade)
{
    std::ofstream (folder / "settings.prefs") << "old and good";
    // 200000 bytes overrun both limits used below, 100000 and 150000, while the old file and the
    // copy's source are written outside them.
    const std::string big (200000, 'b');
    // Past the limit every write fails, as on a full disk.
    EXPECT_EQ (WithFileSizeLimit (100000, [&] {
                   std::string error;
                   const bool replaced = PendingFile::Replace (Path ("settings.prefs"), big.data(), big.size(), error);
                   const bool made = PendingFile::Replace (Path ("new/project/file.dat"), big.data(), big.size(), error);
                   return ! replaced && ! made && error.find ("larger than the system allows") != std::string::npos;
               }),
               0);
    EXPECT_EQ (Read (folder / "settings.prefs"), "old and good");
    EXPECT_FALSE (fs::exists (folder / "new")) << "the folders made for the file went with it";
    EXPECT_EQ (Entries (folder), 1);

    std::ofstream (folder / "source.wav", std::ios::binary) << big;
    EXPECT_EQ (WithFileSizeLimit (150000, [&] {
                   std::string error;
                   return ! PendingFile::Copy (Path ("source.wav"), Path ("Audio/Drum1/copy.wav"), PendingFile::Placement::replace, error);
               }),
               0);
    EXPECT_FALSE (fs::exists (folder / "Audio")) << "a copy that cannot finish leaves no part of itself";
    std::string error;
    ASSERT_TRUE (PendingFile::Copy (Path ("source.wav"), Path ("Audio/Drum1/copy.wav"), PendingFile::Placement::replace, error));
    EXPECT_EQ (Read (folder / "Audio/Drum1/copy.wav"), big);
}

TEST_F (PendingFileTest, LeftoversOfWritersThatEndedAreRemovedAndLiveOnesKept)
{
    // A child that begins a file and is killed before it commits.
    const pid_t child = ::fork();
    if (child == 0)
    {
        // SIGKILL runs no destructor, so the pending file stays on disk with a dead process's id
        // in its name.
        auto* file = new PendingFile (Path ("sub/project.dat"));
        file->Write ("half", 4);
        ::kill (::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    std::ofstream (folder / "sub/older.prefs.new-Ab12Cd") << "an older writer's";
    // notours has seven characters where a pending name ends in six.
    std::ofstream (folder / "sub/keep.new-notours") << "not a pending name";
    std::ofstream (folder / "top.new-Zz99Yy") << "not looked at without recursion";
    PendingFile live (Path ("sub/live.dat"));
    ASSERT_TRUE (live.Write ("live", 4));
    ASSERT_EQ (Entries (folder / "sub"), 4);

    // The two are the killed child's file and the one named without a process id. The recursive
    // call further down then finds only top.new-Zz99Yy, as the live file still has a running
    // owner.
    EXPECT_EQ (PendingFile::RemoveLeftovers ((folder / "sub").string(), false), 2);
    EXPECT_EQ (Entries (folder / "sub"), 2) << "this process's own pending file and the other name stay";
    EXPECT_TRUE (fs::exists (folder / "sub/keep.new-notours"));
    EXPECT_TRUE (fs::exists (folder / "top.new-Zz99Yy"));
    EXPECT_EQ (PendingFile::RemoveLeftovers (folder.string(), true), 1);
    EXPECT_TRUE (live.Commit());
    EXPECT_EQ (Read (folder / "sub/live.dat"), "live");

    long owner = 0;
    EXPECT_TRUE (PendingFile::IsPendingName ("a.dat.new-123-AbCdEf", owner));
    EXPECT_EQ (owner, 123);
    // In turn: no suffix, an empty one, a unique part of three characters, no file name before the
    // suffix, and a process id that is not a number.
    for (const char* other : { "a.dat", "a.dat.new-", "a.dat.new-12-abc", ".new-AbCdEf", "a.new-1x-AbCdEf" })
        EXPECT_FALSE (PendingFile::IsPendingName (other, owner)) << other;
}

/*
 * Checks that a file is replaced or created either whole or not at all. Each test works in its own
 * temporary folder, calls Replace or CreateNew there, and then looks at the content, the mode and
 * the number of entries left. The entry count is what reveals a forgotten temporary file, so it
 * has to follow when a test puts more files into a folder.
 */
#include "platform/folders/AtomicFileWriter.h"

#include "platform/folders/SystemFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;

namespace
{
class AtomicFileWriterTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so no test finds another's
    // files and the exact entry counts hold.
    platform::PrivateTemporaryFolder folder { "vexel-writer-test" };
    juce::File Child (const char* path) const { return folder.GetFolder().getChildFile (path); }

    // Counts direct children only, folders included, so a nested tree such as deep/er adds one
    // entry to its parent.
    int FilesIn (const juce::File& dir) const { return dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
};
} // namespace

TEST_F (AtomicFileWriterTest, WritesNewFilesAndReplacesOldOnesWhole)
{
    const auto target = Child ("deep/er/settings.prefs");
    ASSERT_TRUE (AtomicFileWriter::Replace (target, juce::String ("first version, rather long")));
    EXPECT_EQ (target.loadFileAsString(), "first version, rather long") << "missing folders are made";

    // 0640 differs from the 0644 that CreateNew gives a new file, so finding it after the second
    // Replace points to the old file as its source.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (AtomicFileWriter::Replace (target, juce::String ("second")));
    EXPECT_EQ (target.loadFileAsString(), "second");
    struct stat st {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0640u) << "the replacement keeps the old file's mode";

    // Null bytes are accepted together with size 0 and empty the file; with size 4 they are
    // refused, as RefusedTargetsChangeNothing shows.
    ASSERT_TRUE (AtomicFileWriter::Replace (target, nullptr, 0));
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (FilesIn (target.getParentDirectory()), 1) << "no temporary file left";
}

TEST_F (AtomicFileWriterTest, ACreationTakesOnlyAFreePlaceAndKeepsWhatLiesThere)
{
    const char bytes[] = "fresh";
    ASSERT_TRUE (AtomicFileWriter::CreateNew (Child ("new/file.dat"), bytes, 5));
    EXPECT_EQ (Child ("new/file.dat").loadFileAsString(), "fresh") << "missing folders are made";
    struct stat st {};
    ASSERT_EQ (::stat (Child ("new/file.dat").getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0644u);

    ASSERT_TRUE (Child ("kept").createDirectory());
    ASSERT_TRUE (Child ("kept/file.dat").replaceWithText ("the user's"));
    ASSERT_TRUE (Child ("kept/folder.dat").createDirectory());
    // The link dangles, so a check that follows links would take this place for free and create
    // "nowhere" through it.
    ASSERT_EQ (::symlink ("nowhere", Child ("kept/link.dat").getFullPathName().toRawUTF8()), 0);
    for (const char* taken : { "kept/file.dat", "kept/folder.dat", "kept/link.dat" })
        EXPECT_FALSE (AtomicFileWriter::CreateNew (Child (taken), bytes, 5)) << taken;
    EXPECT_EQ (Child ("kept/file.dat").loadFileAsString(), "the user's");
    EXPECT_TRUE (Child ("kept/folder.dat").isDirectory());
    EXPECT_FALSE (Child ("kept/nowhere").exists()) << "the link is not followed";
    EXPECT_EQ (FilesIn (Child ("kept")), 3) << "no temporary file left";
}

TEST_F (AtomicFileWriterTest, RefusedTargetsChangeNothing)
{
    ASSERT_TRUE (Child ("a folder").createDirectory());
    ASSERT_TRUE (Child ("plain").replaceWithText ("keep"));
    struct Case { const char* what; juce::File target; const void* data; size_t size; };
    const char bytes[] = "data";
    const Case cases[] = {
        { "a folder", Child ("a folder"), bytes, 4 },
        { "below a plain file", Child ("plain/inner"), bytes, 4 },
        { "no file", juce::File(), bytes, 4 },
        { "bytes missing", Child ("new"), nullptr, 4 },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (AtomicFileWriter::Replace (c.target, c.data, c.size)) << c.what;
    EXPECT_EQ (Child ("plain").loadFileAsString(), "keep");
    EXPECT_FALSE (Child ("new").exists());
    // The two entries are "a folder" and "plain"; a stray temporary file or a created "new" would
    // make it three.
    EXPECT_EQ (FilesIn (folder.GetFolder()), 2);
}

TEST_F (AtomicFileWriterTest, AShortWriteFailsAndKeepsTheOldFile)
{
    const auto target = Child ("settings.prefs");
    ASSERT_TRUE (AtomicFileWriter::Replace (target, juce::String ("old and good")));

    // A size limit of 100 bytes lets write() store only part of the new file.
    struct rlimit old {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write starts beyond the limit; ignored, it lets
    // write() fail with an error instead.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, because a process without rights could not raise its hard
    // limit again.
    small.rlim_cur = 100;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    const bool written = AtomicFileWriter::Replace (target, juce::String::repeatedString ("x", 5000));
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write output.
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (target.loadFileAsString(), "old and good");
    EXPECT_EQ (FilesIn (folder.GetFolder()), 1);
}

/*
 * Checks how factory files held in memory are installed into a user's library folder. Files that
 * are missing get written, while anything already at a place is left alone, and paths that are not
 * plain relative ones are refused. Each test passes a list of entries to InstallMissing, then
 * compares the returned counts with what is really on disk. The last test covers the step before
 * that, in which the registry decides which folder is used.
 */
#include "StorageTestFolder.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/FactoryLibraryInstaller.h"

#include "platform/folders/RegistryKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Installer = FactoryLibraryInstaller;

// Hands over a pointer into `bytes`, so the string must outlive the entry. The tests pass the
// fixture's own strings, which last for the whole test, rather than temporaries.
Installer::File Entry (const char* path, const std::string& bytes)
{
    return { path, reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size() };
}

juce::String Text (const juce::File& file)
{
    return file.loadFileAsString();
}

/** Every name in a folder and below, relative to it. */
juce::StringArray Tree (const juce::File& folder)
{
    juce::StringArray names;
    for (const juce::File& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        names.add (f.getRelativePathFrom (folder));
    // The order in which a file system lists names is not fixed, so they are sorted, with case
    // counting, before being compared with a written-out list.
    names.sort (false);
    return names;
}

class FactoryLibraryInstallerTest : public ::testing::Test
{
protected:
    // The library has to exist before an install, as InstallMissing does not create it. Places
    // outside it come from the same `folders` object, so tests can check that nothing was written
    // there.
    void SetUp() override
    {
        library = folders.Get ("Library");
        ASSERT_TRUE (library.createDirectory());
    }

    ScopedTestFolders folders;
    juce::File library;
    // The two contents differ, so a file written with the bytes of another entry would be noticed.
    const std::string dat = "factory project";
    const std::string wav = "factory sample";
};
} // namespace

TEST_F (FactoryLibraryInstallerTest, AFreshFolderGetsEveryFileAndASecondRunChangesNothing)
{
    const std::vector<Installer::File> files = { Entry ("Factory/Kit/Kit.dat", dat), Entry ("Factory/Kit/Samples/Kick.wav", wav) };
    const Installer::Result first = Installer::InstallMissing (library, files);
    EXPECT_EQ (first.installed, 2);
    EXPECT_EQ (first.kept + first.refused + first.failed, 0);
    EXPECT_EQ (Text (library.getChildFile ("Factory/Kit/Kit.dat")), juce::String (dat));
    EXPECT_EQ (Text (library.getChildFile ("Factory/Kit/Samples/Kick.wav")), juce::String (wav));
    // Only the files themselves: nothing written beside them is left behind.
    EXPECT_EQ (Tree (library), juce::StringArray ({ "Factory", "Factory/Kit", "Factory/Kit/Kit.dat", "Factory/Kit/Samples",
                                                    "Factory/Kit/Samples/Kick.wav" }));

    // The same list again: both places are now taken by the first run's files, which count as kept
    // just like a user's own.
    const Installer::Result second = Installer::InstallMissing (library, files);
    EXPECT_EQ (second.installed, 0);
    EXPECT_EQ (second.kept, 2);
}

TEST_F (FactoryLibraryInstallerTest, WhateverLiesAtAFactoryPlaceIsKept)
{
    // The user's own file, a folder, and a link to a file elsewhere (which
    // must not be written through) at the places of three factory files.
    const juce::File own = library.getChildFile ("Factory/A/A.dat");
    ASSERT_TRUE (own.getParentDirectory().createDirectory());
    ASSERT_TRUE (own.replaceWithText ("the user's own edit"));
    ASSERT_TRUE (library.getChildFile ("Factory/B/B.dat").createDirectory());
    const juce::File elsewhere = folders.Get ("elsewhere.txt");
    ASSERT_TRUE (elsewhere.replaceWithText ("not the library's"));
    const juce::File link = library.getChildFile ("Factory/C/C.dat");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const juce::File dangling = library.getChildFile ("Factory/D/D.dat");
    ASSERT_TRUE (dangling.getParentDirectory().createDirectory());
    // The target is never created. A check that follows links sees nothing at such a place and
    // would take it for free, and a write through the link would then create `missing` outside the
    // library.
    ASSERT_EQ (::symlink (folders.Get ("missing").getFullPathName().toRawUTF8(), dangling.getFullPathName().toRawUTF8()), 0);

    const std::vector<Installer::File> files = { Entry ("Factory/A/A.dat", dat), Entry ("Factory/B/B.dat", dat),
                                                 Entry ("Factory/C/C.dat", dat), Entry ("Factory/D/D.dat", dat),
                                                 Entry ("Factory/E/E.dat", dat) };
    const Installer::Result result = Installer::InstallMissing (library, files);
    EXPECT_EQ (result.installed, 1) << "only the free place";
    // Only the sum is fixed: the four occupied places may be counted as kept or as failed, as long
    // as none is counted as installed.
    EXPECT_EQ (result.kept + result.failed, 4);
    EXPECT_EQ (Text (own), "the user's own edit");
    EXPECT_TRUE (library.getChildFile ("Factory/B/B.dat").isDirectory());
    EXPECT_EQ (Text (elsewhere), "not the library's");
    EXPECT_FALSE (folders.Get ("missing").exists()) << "a dangling link is not followed";
    EXPECT_EQ (Text (library.getChildFile ("Factory/E/E.dat")), juce::String (dat));
}

TEST_F (FactoryLibraryInstallerTest, APathThatWouldLeaveTheLibraryIsRefused)
{
    // The absolute path names a place in the test's own folder, outside the library.
    const std::string absolute = folders.Get ("absolute.dat").getFullPathName().toStdString();
    // Not all of these lead outside. "Factory/./x.dat", "Factory//x.dat" and "Factory/x/.." would
    // still end up inside the library, but a path with an empty, "." or ".." part is refused as it
    // stands, without being resolved first. A backslash and an empty path are refused too.
    const std::string paths[] = { "../outside.dat", "Factory/../../outside.dat", absolute, "Factory//x.dat",
                                  "Factory/./x.dat", "Factory\\x.dat", "", "Factory/x/.." };
    for (const std::string& entry : paths)
    {
        const char* const path = entry.c_str();
        SCOPED_TRACE (path);
        const Installer::File file = Entry (path, dat);
        // The braces pass a list of one entry, so each path is judged by itself and the counts
        // belong to it alone.
        const Installer::Result result = Installer::InstallMissing (library, { &file, 1 });
        EXPECT_EQ (result.refused, 1);
        EXPECT_EQ (result.installed, 0);
        // PlaceOf gives an empty File for a refused path, so a caller can tell it from a real
        // place without a separate flag.
        EXPECT_EQ (Installer::PlaceOf (library, path), juce::File());
    }
    // An entry without a path is refused like a bad one, so the null must be noticed before the
    // path is read.
    const Installer::File none { nullptr, nullptr, 0 };
    EXPECT_EQ (Installer::InstallMissing (library, { &none, 1 }).refused, 1);
    // Checked after all the paths, so it also shows that no refused entry left a folder behind.
    EXPECT_TRUE (Tree (library).isEmpty());
    EXPECT_FALSE (folders.Get ("outside.dat").exists());
    EXPECT_FALSE (folders.Get ("absolute.dat").exists());
    EXPECT_EQ (Installer::PlaceOf (library, "Factory/Kit/Kit.dat"), library.getChildFile ("Factory/Kit/Kit.dat"));
}

TEST_F (FactoryLibraryInstallerTest, AMissingLibraryFolderTakesNothing)
{
    const juce::File missing = folders.Get ("NoLibrary");
    const Installer::File file = Entry ("Factory/Kit/Kit.dat", dat);
    const Installer::Result result = Installer::InstallMissing (missing, { &file, 1 });
    EXPECT_EQ (result.installed, 0);
    // Counted as failed, not refused: the path itself is fine, but there is no library to put it
    // in.
    EXPECT_EQ (result.failed, 1);
    EXPECT_FALSE (missing.exists());
}

TEST_F (FactoryLibraryInstallerTest, TheInstallFolderFollowsTheRegistry)
{
    NorvellFindFolder finder;
    platform::RegistryKey key (NorvellFindFolder::registryKeyPath);

    // None named: the default library folder, made for the install.
    ASSERT_FALSE (finder.GetDefaultLibraryFolder().exists());
    EXPECT_EQ (Installer::FolderForInstall (finder), finder.GetDefaultLibraryFolder());
    EXPECT_TRUE (finder.GetDefaultLibraryFolder().isDirectory());

    // A folder the user chose and that exists.
    ASSERT_TRUE (key.SetStringValue (NorvellFindFolder::libraryPathValue, library.getFullPathName()));
    EXPECT_EQ (Installer::FolderForInstall (finder), library);

    // A folder the user chose that is missing (an unplugged drive): none, and it is not made.
    const juce::File unplugged = folders.Get ("Unplugged/Library");
    ASSERT_TRUE (key.SetStringValue (NorvellFindFolder::libraryPathValue, unplugged.getFullPathName()));
    // The default folder exists by now, made in the first case, and is still not used in place of
    // the missing one.
    EXPECT_EQ (Installer::FolderForInstall (finder), juce::File());
    EXPECT_FALSE (unplugged.exists());
}

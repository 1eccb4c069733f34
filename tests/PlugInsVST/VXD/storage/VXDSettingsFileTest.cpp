/*
 * Checks settings kept in a file, using real paths inside scoped test folders. A value that was
 * set must be on disk at once, a damaged file must read as empty, and a write that fails must be
 * reported.
 */
#include "StorageTestFolder.h"

#include "VXD/storage/VXDSettingsFile.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

TEST (VXDSettingsFileTest, ValuesAreSavedAtOnceByReplacingTheFile)
{
    ScopedTestFolders folders;
    const juce::File file = folders.Get ("prefs").getChildFile ("last_preset.prefs");
    {
        VXDSettingsFile settings (file);
        EXPECT_TRUE (settings.WasReadable()) << "a missing file is an empty one";
        EXPECT_EQ (settings.GetValue ("filterState", "none"), "none");
        ASSERT_TRUE (settings.SetValue ("filterState", "abc"));
        ASSERT_TRUE (settings.SetValue ("count", "42"));
    }
    // This object starts from the path alone, so the values below can only have come from disk.
    VXDSettingsFile reread (file);
    EXPECT_EQ (reread.GetValue ("filterState"), "abc");
    EXPECT_EQ (reread.GetIntValue ("count", 0), 42);
    EXPECT_EQ (reread.GetIntValue ("missing", 7), 7);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
}

TEST (VXDSettingsFileTest, ADamagedFileReadsEmptyAndAFailedSaveKeepsTheOldFile)
{
    ScopedTestFolders folders;
    const juce::File file = folders.Get ("damaged.prefs");
    // The closing tag is missing, so value a stands in the text but must not be handed out.
    file.replaceWithText ("<PROPERTIES><VALUE name=\"a\" val=\"1\"/>"); // cut short
    VXDSettingsFile settings (file);
    EXPECT_FALSE (settings.WasReadable());
    EXPECT_EQ (settings.GetValue ("a"), "");

    const juce::File blocker = folders.Get ("blocker");
    blocker.replaceWithText ("a file where a folder should be");
    // The parent of this path is a plain file, so nothing can be created under it and the write
    // has to fail.
    VXDSettingsFile unwritable (blocker.getChildFile ("x.prefs"));
    EXPECT_FALSE (unwritable.SetValue ("k", "v")) << "a failed write is never reported as success";
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
}

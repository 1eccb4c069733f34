// The disk page's favourite folders: kept once each, saved renumbered from
// "0", and restored on a private folder tree with the vanished ones reported.

#include "VXD/gui/browser/FavoriteFolders.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
// Joins the attributes in their stored order as "name=value" pairs, so that one string comparison
// checks numbers, paths and order together.
juce::String Attributes (const juce::XmlElement& element)
{
    juce::StringArray pairs;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        pairs.add (element.getAttributeName (i) + "=" + element.getAttributeValue (i));
    return pairs.joinIntoString (" ");
}
} // namespace

// Add takes a folder that does not exist and only Restore looks at the disk, which is why the
// missing folder can be saved here and be reported later.
TEST (FavoriteFoldersTest, FavouritesAreRestoredOnAPrivateFolderTreeAndVanishedOnesReported)
{
    const juce::File root (vexel_test::FreshTestFolder().string());
    const juce::File drums = root.getChildFile ("Samples/Drums"), loops = root.getChildFile ("Samples/Loops"),
                     gone = root.getChildFile ("Gone");
    // Both folders have to exist before Restore runs, or they would be reported as well. "Gone" is
    // deliberately never created.
    ASSERT_TRUE (drums.createDirectory());
    ASSERT_TRUE (loops.createDirectory());

    FavoriteFolders favourites;
    EXPECT_TRUE (favourites.Add (gone));
    EXPECT_TRUE (favourites.Add (drums));
    EXPECT_FALSE (favourites.Add (drums)) << "once each";
    EXPECT_TRUE (favourites.Add (loops));
    // Saved in the order of adding: the refused second Add of the drums leaves no gap, so the
    // loops get "2".
    const auto saved = favourites.Save();
    EXPECT_EQ (saved->getTagName(), "Fav_Directories");
    EXPECT_EQ (Attributes (*saved), "0=" + gone.getFullPathName() + " 1=" + drums.getFullPathName() + " 2=" + loops.getFullPathName());

    juce::StringArray reported;
    FavoriteFolders restored;
    // The missing folder's path goes to the callback and its entry is dropped, while the remaining
    // two keep their order.
    restored.Restore (*saved, [&reported] (const juce::String& path) { reported.add (path); });
    EXPECT_EQ (restored.GetFolders(), (juce::Array<juce::File> { drums, loops }));
    EXPECT_EQ (reported, juce::StringArray { gone.getFullPathName() });
    // With "Gone" dropped, the drums move from "1" to "0" and the loops from "2" to "1".
    EXPECT_EQ (Attributes (*restored.Save()), "0=" + drums.getFullPathName() + " 1=" + loops.getFullPathName()) << "renumbered from 0";

    restored.Remove (drums);
    EXPECT_EQ (restored.GetFolders(), juce::Array<juce::File> { loops });

    juce::XmlElement foreign ("Fav_Directories");
    // This list has one entry, though an unusable one, so the result must stay empty and not fall
    // back to the default folders an empty list gives.
    foreign.setAttribute ("0", "relative/path");
    FavoriteFolders none;
    none.Restore (foreign, [&reported] (const juce::String& path) { reported.add (path); });
    EXPECT_TRUE (none.GetFolders().isEmpty()) << "a path that is not absolute names nothing here";
}

TEST (FavoriteFoldersTest, AnEmptySavedListGivesTheDocumentsDesktopAndHomeFolders)
{
    FavoriteFolders favourites;
    // An element without attributes stands for a list never saved. The comparison below also fixes
    // the order: documents, desktop, home.
    favourites.Restore (juce::XmlElement ("Fav_Directories"), {});
    EXPECT_EQ (favourites.GetFolders(), (juce::Array<juce::File> { juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                                   juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory) }));
}


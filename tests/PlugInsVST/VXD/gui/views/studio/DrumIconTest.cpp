/*
 * Covers the path from a track's project data to the picture on its drum button. DrumIconPath
 * works on names alone: it turns an icon index into a stem, lists the candidates in the order they
 * are tried and keeps paths inside the icons folder. DrumIconLoader takes the first candidate it
 * can load and, when the kit led there, stores it as the track's icon. DrumSetButton and
 * DrumSetIcon sit on top and add the menu choices and the message for a missing picture. The
 * fixture gives each of its tests a fresh folder that already holds the default set.
 */
#include "VXD/gui/views/studio/DrumIconLoader.h"
#include "VXD/gui/views/studio/DrumIconPath.h"
#include "VXD/gui/views/studio/DrumSetButton.h"
#include "VXD/gui/views/studio/DrumSetIcon.h"

#include "VXD/storage/VXDPreset.h"

#include "platform/dialogs/DialogService.h"

#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
using Project = DrumIconPath::Project;

// Writes a candidate as one string, with kept when the found file is to be stored on the track, so
// a comparison also covers order and repeats.
std::vector<juce::String> Paths (const std::vector<DrumIconPath::Candidate>& candidates)
{
    std::vector<juce::String> paths;
    for (const auto& c : candidates)
        paths.push_back (c.stemPath + (c.small ? " small" : " large") + (c.remember ? " kept" : ""));
    return paths;
}

TEST (DrumIconPath, StemsFollowTheCategoryTableAndOutOfRangeIndexesReadAsEffects)
{
    const std::vector<std::pair<int, const char*>> cases = { { 1, "BD" },  { 2, "SD" },   { 3, "CH" },   { 4, "OH" },  { 5, "HT" },
                                                             { 6, "MT" },  { 7, "LT" },   { 8, "CR" },   { 9, "CP" },  { 10, "RS" },
                                                             { 11, "RD" }, { 12, "RD" },  { 13, "PERC" }, { 14, "PERC" },
                                                             { 15, "FX" }, { 16, "FX" },  { 17, "FX" },  { 0, "FX" },  { 18, "FX" },
                                                             { -3, "FX" }, { 400, "FX" } };
    for (const auto& [index, stem] : cases)
        EXPECT_EQ (DrumIconPath::StemFor (index), stem) << index;
}

TEST (DrumIconPath, CandidatesTryTheKitThenItsLargePictureThenTheDefaultSet)
{
    struct Case
    {
        Project project;
        int index;
        bool small;
        std::vector<juce::String> expected;
    };
    // The four strings are the library tag, the track's own icon, the kit and a name used as
    // folder when the kit is empty, as in the second row. A small icon may fall back to the kit's
    // large picture; a large one has no such second try, so its lists hold two entries.
    const std::vector<Case> cases = {
        { { "", "", "Funk", "My Kit" }, 1, true, { "Funk\\BD small kept", "Funk\\BD large kept", "default\\BD small kept" } },
        { { "", "", "", "My Kit" }, 2, true, { "My Kit\\SD small kept", "My Kit\\SD large kept", "default\\SD small kept" } },
        { { "", "", "Funk", "" }, 3, false, { "Funk\\CH large kept", "default\\CH large kept" } },
        // The track's own icon is tried as it is, and not stored again.
        { { "", "Mine\\Cow", "Funk", "" }, 13, true, { "Mine\\Cow small", "Mine\\Cow large", "default\\PERC small" } },
        // An icon naming the default set goes through the kit.
        { { "", "default\\BD", "Funk", "" }, 1, true, { "Funk\\BD small kept", "Funk\\BD large kept", "default\\BD small kept" } },
        // These two library tags always show the default set first.
        { { "DUB", "Mine\\Cow", "Funk", "" }, 1, true, { "default\\BD small", "Mine\\Cow large", "default\\BD small" } },
        { { "EDM", "", "Funk", "" }, 4, false, { "default\\OH large kept", "default\\OH large kept" } },
    };
    // With the DUB tag only the first candidate is replaced by the default set, so default\BD
    // stands at both ends of that list.
    for (const Case& c : cases)
        EXPECT_EQ (Paths (DrumIconPath::Candidates (c.project, c.index, c.small)), c.expected) << c.project.kit << c.project.drumIcon;
}

TEST (DrumIconPath, StemPathsThatWouldLeaveTheIconsFolderAreNeverTried)
{
    // Both separators count, and a path is refused for a dot or double-dot part, a leading slash,
    // a drive letter, a tilde or no text at all.
    const std::vector<std::pair<juce::String, bool>> cases = {
        { "Funk\\BD", true },       { "a/b\\c", true },         { "default\\SD", true },   { "..\\..\\etc\\passwd", false },
        { "../secret", false },     { "Funk\\..\\..\\x", false }, { "/etc/passwd", false }, { "\\\\server\\share", false },
        { "C:\\Icons\\BD", false }, { "~/x", false },           { "", false },             { ".\\BD", false },
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ (DrumIconPath::IsConfined (path), safe) << path;

    // A project named to climb out only ever reaches the default set.
    const auto tried = DrumIconPath::Candidates ({ "", "..\\..\\..\\home\\x", "..", "" }, 1, true);
    // Both the icon and the kit drop out of the list, and nothing is kept because the track names
    // an icon of its own.
    EXPECT_EQ (Paths (tried), (std::vector<juce::String> { "default\\BD small" }));

    const juce::File icons ("/tmp/some/Icons");
    // The path comes straight to FileFor here, not by way of Candidates, so it must hold the limit
    // by itself.
    EXPECT_TRUE (DrumIconPath::FileFor (icons, "../../../../etc/passwd", true).isAChildOf (icons));
}

TEST (DrumIconPath, StoredFormIsRelativeWithBackslashesCutBeforeTheLastUnderscore)
{
    const juce::File icons ("/tmp/x/Icons");
    EXPECT_EQ (DrumIconPath::AttributeFor (icons, icons.getChildFile ("Funk/BD_32x32.png")), "Funk\\BD");
    // Folder and stem keep their underscores; only the size after the last one goes.
    EXPECT_EQ (DrumIconPath::AttributeFor (icons, icons.getChildFile ("My_Set/Snare_Dry_224x125.png")), "My_Set\\Snare_Dry");
    EXPECT_EQ (DrumIconPath::AttributeFor (icons, juce::File ("/tmp/elsewhere/BD_32x32.png")), "");
}

class DrumIconFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        icons = juce::File (vexel_test::FreshTestFolder().string()).getChildFile ("Icons");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the default set.
        ASSERT_TRUE (DrumIconLoader::InstallDefaultIcons (icons));
    }

    /** A picture of one colour where a kit's file would lie. */
    void Put (const juce::String& relative, int width, int height, juce::Colour colour)
    {
        const juce::File file = icons.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        // JUCE's file stream appends to an existing file, so without the delete a new picture
        // would land behind the old one and the old one would still be read.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (vexel_test::TestPicture (width, height, colour), out);
    }

    juce::File icons;
    // Brings up JUCE's GUI side before SetUp and holds it through the test, as the buttons and
    // icons made in the tests are components.
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (DrumIconFolder, TheDefaultSetIsWrittenOnceInBothSizesFromThePlugInsOwnPictures)
{
    for (const char* stem : { "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR", "CP", "RS", "RD", "PERC", "FX" })
    {
        // A picture that fails to load has empty bounds, so a missing file fails here as well.
        const juce::Image small = juce::ImageFileFormat::loadFrom (icons.getChildFile (juce::String ("default/") + stem + "_32x32.png"));
        const juce::Image large = juce::ImageFileFormat::loadFrom (icons.getChildFile (juce::String ("default/") + stem + "_224x125.png"));
        EXPECT_EQ (small.getBounds(), juce::Rectangle<int> (32, 32)) << stem;
        EXPECT_EQ (large.getBounds(), juce::Rectangle<int> (224, 125)) << stem;
    }
    // The user's own file in the default set's place is kept.
    Put ("default/BD_32x32.png", 32, 32, juce::Colours::red);
    ASSERT_TRUE (DrumIconLoader::InstallDefaultIcons (icons));
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (icons.getChildFile ("default/BD_32x32.png")).getPixelAt (16, 16),
               juce::Colours::red);
}

TEST_F (DrumIconFolder, FindTakesTheKitsSmallIconElseItsLargePictureElseTheDefault)
{
    // BD exists small, SD just large and CH not at all, one stem for each of the three outcomes.
    Put ("Funk/BD_32x32.png", 32, 32, juce::Colours::red);
    Put ("Funk/SD_224x125.png", 224, 125, juce::Colours::green);
    const Project funk { "", "", "Funk", "" };

    const auto bd = DrumIconLoader::Find (icons, funk, 1, true);
    EXPECT_EQ (bd.file, icons.getChildFile ("Funk/BD_32x32.png"));
    EXPECT_TRUE (bd.remember);
    const auto sd = DrumIconLoader::Find (icons, funk, 2, true);
    EXPECT_EQ (sd.file, icons.getChildFile ("Funk/SD_224x125.png"));
    // A small icon was asked for, but the large picture comes back in its own size.
    EXPECT_EQ (sd.image.getWidth(), 224);
    const auto ch = DrumIconLoader::Find (icons, funk, 3, true);
    EXPECT_EQ (ch.file, icons.getChildFile ("default/CH_32x32.png"));

    // A "DUB" project shows the default set even for a track with an icon of its own.
    Put ("Mine/Cow_32x32.png", 32, 32, juce::Colours::blue);
    EXPECT_EQ (DrumIconLoader::Find (icons, { "", "Mine\\Cow", "Funk", "" }, 13, true).file, icons.getChildFile ("Mine/Cow_32x32.png"));
    EXPECT_EQ (DrumIconLoader::Find (icons, { "DUB", "Mine\\Cow", "Funk", "" }, 13, true).file,
               icons.getChildFile ("default/PERC_32x32.png"));
}

TEST_F (DrumIconFolder, TheFirstLoadThroughTheKitStoresTheFileAsTheTracksIconAndUnsetRemovesIt)
{
    Put ("Funk/BD_32x32.png", 32, 32, juce::Colours::red);
    VXDPreset project (nullptr, icons.getParentDirectory());
    project.SetAttribute ("Kit", "Funk", false);
    // Index 1 is BD and track 0 gets the result: besides giving the image, the load writes the
    // track's attribute.
    const juce::Image image = DrumIconLoader::Load (nullptr, 1, 0, &project, true, nullptr, icons);
    EXPECT_EQ (image.getPixelAt (3, 3), juce::Colours::red);
    EXPECT_EQ (project.GetTrackAttribute (0, "Drum_icon"), "Funk\\BD");

    // A track's own icon is not stored again: it stays as the user set it.
    project.SetTrackAttribute (1, "Drum_icon", "Funk\\BD", false);
    // Index 2 means SD and the Funk kit has none, so going through the kit would end at default\SD
    // and overwrite the stored BD.
    DrumIconLoader::Load (nullptr, 2, 1, &project, true, nullptr, icons);
    EXPECT_EQ (project.GetTrackAttribute (1, "Drum_icon"), "Funk\\BD");

    DrumSetButton button (nullptr, 0, "drum", &project, false, 0.0f, false);
    button.SetIconsFolder (icons);
    button.PerformMenuItem (DrumSetButton::unsetIcon);
    EXPECT_EQ (project.GetTrackAttribute (0, "Drum_icon"), "");
}

TEST_F (DrumIconFolder, SetIconStoresOnlyAPictureInsideTheIconsFolder)
{
    Put ("Mine/Cow_224x125.png", 224, 125, juce::Colours::blue);
    VXDPreset project (nullptr, icons.getParentDirectory());
    vexel_test::ScriptedDialogService dialogs;
    // Declared after dialogs, so the service in use is taken down before the object it points to.
    platform::ScopedDialogService scoped (dialogs);
    // The answers are used up in this order, first a picture inside the folder, then a file
    // outside it.
    dialogs.fileAnswers.push_back (icons.getChildFile ("Mine/Cow_224x125.png"));
    dialogs.fileAnswers.push_back (juce::File ("/etc/passwd"));

    DrumSetButton button (nullptr, 4, "drum", &project, false, 0.0f, false);
    button.SetIconsFolder (icons);
    button.PerformMenuItem (DrumSetButton::setIcon);
    ASSERT_EQ (dialogs.fileChoosers.size(), 1u);
    EXPECT_EQ (dialogs.fileChoosers[0].title, "PleaseChoose icon file");
    EXPECT_EQ (project.GetTrackAttribute (4, "Drum_icon"), "Mine\\Cow");
    // The second answer is refused and the icon set before must stay, not be emptied.
    button.PerformMenuItem (DrumSetButton::setIcon);
    EXPECT_EQ (project.GetTrackAttribute (4, "Drum_icon"), "Mine\\Cow");

    // Index 13 alone would give PERC; the stored icon comes first.
    button.SetIcon (13, 1.0f);
    EXPECT_EQ (button.getWidth(), 224);
    EXPECT_EQ (button.getNormalImage().getPixelAt (100, 60), juce::Colours::blue);
}

TEST_F (DrumIconFolder, AMissingDefaultPictureTellsTheUserOncePerLoadAndLeavesTheIconBlank)
{
    // An icons folder that cannot be made (a file lies in its place) has no default set.
    const juce::File blocked = icons.getParentDirectory().getChildFile ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);

    DrumSetIcon icon (nullptr, 0, "Bass Drum", 1, nullptr, 0.0f, false);
    icon.SetIconsFolder (blocked.getChildFile ("Icons"));
    icon.SetIcon (1, 1.0f);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Can not find ressource files, please reinstall the application");
    EXPECT_FALSE (icon.getNormalImage().isValid());
    // The failure is not remembered: another load without a picture tells the user again.
    icon.SetIcon (2, 1.0f);
    EXPECT_EQ (dialogs.messageBoxes.size(), 2u);

    // This folder holds the default set, so the same icon recovers without a new message.
    icon.SetIconsFolder (icons);
    icon.SetIcon (1, 1.0f);
    EXPECT_EQ (dialogs.messageBoxes.size(), 2u);
    EXPECT_EQ (icon.getNormalImage().getWidth(), 32);
}
} // namespace

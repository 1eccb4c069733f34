// The library screen, the top panel's third page, in vexel-host --gui's
// window on an X server of the test's own: the LIBRARY key shows it with the
// current project's kit above and the library's projects (the factory's and
// five of the user's own) below, the current one marked.

#include "EditorWindowFixture.h"
#include "ProjectFileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using platform::RgbImage;
using vexel_test::ProjectFileBytes;
using vexel_test::Quote;

/** The toolbar's key that slides the content to the upper screen, then the top panel's LIBRARY key. */
const std::string showUpperScreen = "0.5s click 480 15";
const std::string showLibrary = "2s click 249 643";
/** Where the library screen lies in the window once its page shows. */
constexpr int screenX = 77, screenY = 246;
/** The project list (LibraryScreenLayout) and its 40-pixel rows. */
constexpr int listX = screenX + 128, listY = screenY + 217, rowHeight = 40;
const char* const userNames[] = { "Basement Tape", "Cold Metal", "Dust Loop", "Echo Room", "Zero Hour" };

RgbImage::Pixel RowBackground (const RgbImage& picture, int row) { return picture.At (listX + 150, listY + row * rowHeight + 20); }

/** The pixels of a row's text area that differ between two pictures. */
int ChangedTextPixels (const RgbImage& a, const RgbImage& b, int row)
{
    int changed = 0;
    for (int y = listY + row * rowHeight + 12; y < listY + row * rowHeight + 28; ++y)
        for (int x = listX + 44; x < listX + 170; ++x)
            changed += a.At (x, y) == b.At (x, y) ? 0 : 1;
    return changed;
}

class VexelLibraryWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** A first run installs the factory library; five user projects are then made from one of its projects. */
    void MakeLibrary()
    {
        const auto install = RunInFolder ("env " + vexel_test::PrivateDataEnvironment (folder) + " " + Quote (VEXEL_HOST_PATH)
                                          + " --blocks 1 " + Quote (VEXEL_RTAS_PATH));
        ASSERT_EQ (install.exitCode, 0) << install.err;
        const fs::path library = LibraryOf (folder);
        ProjectFileBytes source;
        ASSERT_TRUE (source.Split (ProjectFileBytes::ReadFile (library / "Factory" / "Hand Drums" / "Hand Drums.dat")));
        int n = 0;
        for (const char* name : userNames)
        {
            ProjectFileBytes project = source;
            ASSERT_TRUE (project.MakeUserProject ("U_library_" + std::to_string (++n), name));
            fs::create_directories (library / "User" / name);
            ProjectFileBytes::WriteFile (library / "User" / name / (std::string (name) + ".dat"), project.Join());
        }
    }
};
} // namespace

TEST_F (VexelLibraryWindowTest, TheLibraryKeyShowsTheCurrentKitAndTheLibrarysProjects)
{
    MakeLibrary();
    // The User switch at (30, 223) of the screen, clicked off and on again.
    const std::string userSwitch = "click " + std::to_string (screenX + 38) + " " + std::to_string (screenY + 231);
    // The screen opens on its cover flow; its EDIT key (at 26, 147 of the flow) shows the current project's half.
    // Each step is given a second: the cover flow's first frame takes a while on a loaded machine.
    const std::string editKey = "3s click " + std::to_string (screenX + 4 + 26 + 43) + " " + std::to_string (screenY + 4 + 147 + 14);
    const auto run = GuiRun ({ "--seconds", "8.5" }, { showUpperScreen, "1.5s screenshot studio.png", showLibrary, editKey,
                                                      "4s screenshot library.png", "4.5s " + userSwitch,
                                                      "5.7s screenshot factory-only.png", "6.2s " + userSwitch,
                                                      "7.4s screenshot again.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto studio = Picture ("studio.png"), library = Picture ("library.png");
    const auto factoryOnly = Picture ("factory-only.png"), again = Picture ("again.png");
    ASSERT_EQ (library.width, 920);

    constexpr int pageLampY = 633, studioLampX = 105, libraryLampX = 249;
    EXPECT_GT ((int) library.At (libraryLampX, pageLampY).red, 200) << "the library key is on";
    EXPECT_LT ((int) library.At (studioLampX, pageLampY).red, 100) << "the studio key is off";

    // The upper half: the current project "Analog Heat", no picture of its own (a black well), its kit's icons.
    const auto well = library.At (screenX + 200, screenY + 70);
    EXPECT_EQ (well.red + well.green + well.blue, 0) << "no author picture: black";
    for (int drum : { 0, 5, 12 })
    {
        const int x = screenX + 450 + 36 * (drum % 8) + 17, y = screenY + (drum < 8 ? 79 : 113) + 16;
        EXPECT_NE (library.At (x, y), studio.At (x, y)) << "drum icon " << drum;
    }

    // The lower half: the rows sorted by name, "Analog Heat" first and marked current (warm), the user's next (cool).
    const auto current = RowBackground (library, 0);
    EXPECT_GT ((int) current.red, (int) current.blue) << "the current project's row";
    for (int row = 1; row < 4; ++row)
    {
        const auto other = RowBackground (library, row);
        EXPECT_GT ((int) other.blue, (int) other.red + 20) << "row " << row;
    }
    // With the User switch off rows 1 to 3 name factory projects instead: their texts change, the current row's not.
    for (int row = 1; row < 4; ++row)
        EXPECT_GT (ChangedTextPixels (library, factoryOnly, row), 20) << "row " << row;
    EXPECT_EQ (ChangedTextPixels (library, factoryOnly, 0), 0);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ (ChangedTextPixels (library, again, row), 0) << "switched on again, the user's projects are back: row " << row;
}

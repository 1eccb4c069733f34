// The module-graph editor end to end: in sound-designer mode (typed on the
// editor, then the editor opened again, as a sound designer does) a right
// click on the edit view's drum opens its menu, whose "Edit Patch" (GUI
// message 13) opens the Preset Editor window over the editor on the shown
// drum. The menu's choice is the run's answer (VEXEL_MENU_ANSWERS); the
// window is measured from the screenshots, which show it as the user does.

#include "EditorWindowFixture.h"

#include "platform/dialogs/MenuAnswers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using platform::RgbImage;
using vexel_test::HostRun;

/** Where the Preset Editor's canvas lies over the editor (the window is
    centred on the 1280 x 1024 screen, the editor's window at 32, 32), and a
    row of its title bar. */
struct Area
{
    int x0, y0, x1, y1;
};
constexpr Area canvas { 450, 350, 800, 600 };
constexpr Area titleBar { 350, 186, 500, 194 };

int Count (const RgbImage& image, Area area, bool (*wanted) (const RgbImage::Pixel&))
{
    int n = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            n += wanted (image.At (x, y)) ? 1 : 0;
    return n;
}

bool White (const RgbImage::Pixel& p) { return p.red > 245 && p.green > 245 && p.blue > 245; }
bool LightGrey (const RgbImage::Pixel& p) { return p.red > 150 && std::abs (p.red - p.blue) < 20 && std::abs (p.red - p.green) < 20; }

class VexelGraphEditorWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        // The host started by the test inherits it.
        setenv (platform::MenuAnswers::answersVariable, "Edit Patch", 1);
    }
    void TearDown() override
    {
        unsetenv (platform::MenuAnswers::answersVariable);
        EditorWindowFixture::TearDown();
    }

    static std::vector<std::string> SoundDesignerEditorOnSecondDrum()
    {
        // A click on the editor's foot gives it the keys; the mode holds from
        // the next editor on; the upper screen, then the second drum's select key.
        return { "0.2s click 450 690", "0.3s key m",     "0.4s key u",      "0.5s key l",      "0.6s key k",
                 "1s close-view",      "1.2s open-view", "1.7s click 480 15", "3s click 245 381" };
    }
};
} // namespace

TEST_F (VexelGraphEditorWindowTest, TheDrumsEditPatchOpensThePresetEditorOverTheEditor)
{
    auto at = SoundDesignerEditorOnSecondDrum();
    for (const char* line : { "4s screenshot before.png", "4.5s click 450 330 right", "6.5s screenshot graph.png" })
        at.push_back (line);
    const auto run = GuiRun ({ "--seconds", "7", "--quiet-controls" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NE (run.err.find ("menu answered \"Edit Patch\": chosen"), std::string::npos) << run.err;

    const auto before = Picture ("before.png"), graph = Picture ("graph.png");
    const int area = (canvas.x1 - canvas.x0) * (canvas.y1 - canvas.y0);
    EXPECT_LT (Count (before, canvas, White), area / 50) << "the edit view before";
    EXPECT_GT (Count (graph, canvas, White), area * 8 / 10) << "the Preset Editor's canvas over it";
    EXPECT_GT (Count (graph, titleBar, LightGrey), (titleBar.x1 - titleBar.x0) * (titleBar.y1 - titleBar.y0) / 2) << "its title bar";
}

TEST_F (VexelGraphEditorWindowTest, WithoutSoundDesignerModeTheDrumOpensNoMenu)
{
    const auto run = GuiRun ({ "--seconds", "5", "--quiet-controls" },
                             { "0.5s click 480 15", "2s click 245 381", "3s click 450 330 right", "4.5s screenshot after.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err.find ("menu answered"), std::string::npos) << run.err;
    const auto after = Picture ("after.png");
    EXPECT_LT (Count (after, canvas, White), (canvas.x1 - canvas.x0) * (canvas.y1 - canvas.y0) / 50);
}

// vexel-host --gui on the plug-in itself, its editor's window driven as a
// user's hand drives it on an X server of the test's own: the wheel turned
// over the editor scrolls its screens, however far it can go, and never
// brings the run down.

#include "EditorWindowFixture.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::HostRun;

/** The toolbar's TOP key (ToolbarLayout), which slides the sequencer's screen open above the controller. */
constexpr int topKeyX = 391, toolbarY = 15;
/** Over the controller's picture, over the screen's track list, and over the toolbar. */
constexpr int controllerX = 460, controllerY = 600, listX = 460, listY = 300, toolbarX = 200;
/** The band of the window the screens' scrolling moves: the screen's page keys and the controller's top. */
constexpr int bandTop = 460, bandBottom = 700, bandLeft = 40, bandRight = 880;

class VexelEditorWheelTest : public vexel_test::EditorWindowFixture
{
protected:
    /** vexel-host --gui on the plug-in for `seconds`, a script line per `at`. */
    HostRun Gui (double seconds, const std::vector<std::string>& at)
    {
        return GuiRun ({ "--seconds", std::to_string (seconds), "--quiet-controls" }, at);
    }

    /** The share of the band's pixels that differ between two pictures. */
    static double BandChange (const RgbImage& a, const RgbImage& b)
    {
        int changed = 0, all = 0;
        for (int y = bandTop; y < bandBottom; ++y)
            for (int x = bandLeft; x < bandRight; ++x, ++all)
                changed += a.Contains (x, y) && b.Contains (x, y) && a.At (x, y) != b.At (x, y) ? 1 : 0;
        return (double) changed / (double) all;
    }

};
} // namespace

TEST_F (VexelEditorWheelTest, TheWheelOverTheEditorScrollsItsScreensAndAWheelPastTheEndIsIgnored)
{
    // Up over the content while it is at its top: the viewport cannot use it
    // (this brought the run down through endless recursion). Then with the
    // sequencer's screen open above the controller, down over the controller
    // scrolls the content, and up over the toolbar, outside the content,
    // brings it back to the top.
    const auto run = Gui (7.5, { "0.5s wheel " + std::to_string (listX) + " " + std::to_string (listY) + " 3",
                                 "1s click " + std::to_string (topKeyX) + " " + std::to_string (toolbarY), "3s screenshot top.png",
                                 "3.5s wheel " + std::to_string (controllerX) + " " + std::to_string (controllerY) + " -5",
                                 "4.5s screenshot scrolled.png", "5s wheel " + std::to_string (toolbarX) + " " + std::to_string (toolbarY) + " 20",
                                 "6.5s screenshot back.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (run.Line ("lifecycle library-closed").empty()) << run.out;

    const auto top = Picture ("top.png"), scrolled = Picture ("scrolled.png"), back = Picture ("back.png");
    ASSERT_EQ (top.width, 920);
    EXPECT_GT (BandChange (top, scrolled), 0.5) << "the screens moved up under the toolbar";
    EXPECT_GT (BandChange (back, scrolled), 0.5);
    EXPECT_LT (BandChange (top, back), 0.05) << "and came back to where they were";
}

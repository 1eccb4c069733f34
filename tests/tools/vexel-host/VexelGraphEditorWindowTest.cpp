// The module-graph editor end to end: in sound-designer mode (typed on the
// editor, then the editor opened again, as a sound designer does) a right
// click on the edit view's drum opens its menu, whose "Edit Patch" (GUI
// message 13) opens the Preset Editor window over the editor on the shown
// drum. The menu's choice is the run's answer (VEXEL_MENU_ANSWERS); the
// window is measured from the screenshots, which show it as the user does.

#include "EditorWindowFixture.h"
#include "RenderMeasures.h"

#include "platform/dialogs/MenuAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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

namespace
{
/** The "connection" lines a run printed before its `nth` (from 0) "connections" count line. */
std::vector<std::string> ConnectionLines (const std::string& out, int nth)
{
    std::vector<std::vector<std::string>> lists (1);
    std::istringstream lines (out);
    for (std::string line; std::getline (lines, line);)
        if (line.rfind ("connection slot=", 0) == 0)
            lists.back().push_back (line);
        else if (line.rfind ("connections slot=", 0) == 0)
            lists.emplace_back();
    return nth < (int) lists.size() ? lists[(size_t) nth] : std::vector<std::string> {};
}
} // namespace

TEST_F (VexelGraphEditorWindowTest, AWireDraggedFromAnOscillatorOntoAFilterRecordsOneConnection)
{
    // Hot Snare (the third drum) in the Preset Editor; its boxes start piled
    // at the canvas's corner, so each is dragged by its body to a place of its
    // own; a Filter added from the canvas's menu; then the first oscillator's
    // audio output dragged onto the filter's audio input, twice.
#if defined(__SANITIZE_ADDRESS__)
    // The twelve drags that unpile the boxes are timed for a host at full
    // speed: under the sanitizer the track's connections once changed before
    // the filter was wired. The other wire check runs here.
    GTEST_SKIP() << "the unpiling drags are timed for a host at full speed";
#endif
    setenv (platform::MenuAnswers::answersVariable, "Edit Patch|Filter", 1);
    std::vector<std::string> at = { "0.2s click 450 690", "0.3s key m",     "0.4s key u",        "0.5s key l",      "0.6s key k",
                                    "1s close-view",      "1.2s open-view", "1.7s click 480 15", "3s click 245 471", "4.5s click 450 330 right" };
    double t = 6.0;
    for (const char* to : { "360 420", "500 420", "640 420", "780 420", "360 560", "500 560", "640 560", "780 560", "360 700", "500 700",
                            "640 700", "780 700" })
    {
        at.push_back (std::to_string (t) + "s drag 255 301 " + to);
        t += 0.6;
    }
    for (const char* line : { "13.5s connections 3", "14s click 600 370 right", "15s connections 3", "15.5s drag 829 375 492 305",
                              "16.5s connections 3", "17s drag 829 375 492 305", "18s connections 3", "18.5s screenshot wired.png" })
        at.push_back (line);
    const auto run = GuiRun ({ "--seconds", "19", "--quiet-controls" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NE (run.err.find ("menu answered \"Filter\": chosen"), std::string::npos) << run.err;

    const auto beforeAdd = ConnectionLines (run.out, 0), added = ConnectionLines (run.out, 1), wired = ConnectionLines (run.out, 2),
               again = ConnectionLines (run.out, 3);
    ASSERT_FALSE (beforeAdd.empty()) << run.out;
    EXPECT_EQ (added, beforeAdd) << "a module added alone connects nothing";
    ASSERT_EQ (wired.size(), added.size() + 1) << run.out;
    std::vector<std::string> fresh;
    for (const auto& line : wired)
        if (std::find (added.begin(), added.end(), line) == added.end())
            fresh.push_back (line);
    ASSERT_EQ (fresh.size(), 1u) << run.out;
    EXPECT_NE (fresh[0].find ("from-kind=\"Oscillator\""), std::string::npos) << fresh[0];
    EXPECT_NE (fresh[0].find ("to-kind=\"Filter\""), std::string::npos) << fresh[0];
    EXPECT_EQ (again, wired) << "the same wire dragged again records no second connection";
}

TEST_F (VexelGraphEditorWindowTest, AWireFromAnOscillatorOntoTheDrumsFilterChangesItsSound)
{
    // Hot Snare's boxes dragged apart (its StereoFilter among them), four hits,
    // the first oscillator's audio output dragged onto the filter's FM input
    // (its audio inputs already take a mixer's port 0), four hits again.
    std::vector<std::string> at = { "0.2s click 450 690", "0.3s key m",     "0.4s key u",        "0.5s key l",      "0.6s key k",
                                    "1s close-view",      "1.2s open-view", "1.7s click 480 15", "3s click 245 471", "4.5s click 450 330 right" };
    double t = 6.0;
    for (const char* to : { "360 420", "500 420", "640 420", "780 420", "360 560", "500 560", "640 560", "780 560", "360 700", "500 700",
                            "640 700", "780 700" })
    {
        at.push_back (std::to_string (t) + "s drag 270 300 " + to);
        t += 0.6;
    }
    auto hits = [&] (double from) {
        for (int i = 0; i < 4; ++i)
        {
            at.push_back (std::to_string (from + 0.5 * i) + "s pad 3 110");
            at.push_back (std::to_string (from + 0.5 * i + 0.1) + "s pad 3 0");
        }
    };
    at.push_back ("13.6s connections 3");
    hits (14.0);
    at.push_back ("16.2s drag 677 375 583 661");
    at.push_back ("16.8s connections 3");
    hits (17.5);
    const auto run = GuiRun ({ "--seconds", "20", "--quiet-controls", "--output-dir", "out" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const auto before = ConnectionLines (run.out, 0), wired = ConnectionLines (run.out, 1);
    ASSERT_EQ (wired.size(), before.size() + 1) << run.out;
    std::vector<std::string> fresh;
    for (const auto& line : wired)
        if (std::find (before.begin(), before.end(), line) == before.end())
            fresh.push_back (line);
    ASSERT_EQ (fresh.size(), 1u) << run.out;
    EXPECT_NE (fresh[0].find ("from-kind=\"Oscillator\""), std::string::npos) << fresh[0];
    EXPECT_NE (fresh[0].find ("to-kind=\"StereoFilter\""), std::string::npos) << fresh[0];

    const auto audio = ReadWav ("out/slot1-main.wav");
    constexpr int rate = 44100;
    std::vector<int> early, late;
    for (const double onset : vexel_test::Onsets (audio, rate))
        (onset < 16.2 ? early : late).push_back ((int) (onset * rate));
    ASSERT_EQ (early.size(), 4u);
    ASSERT_EQ (late.size(), 4u);
    const int length = rate / 4;
    const double alike = vexel_test::HitDifference (audio, { early[0], early[2] }, { early[1], early[3] }, length, rate);
    const double changed = vexel_test::HitDifference (audio, early, late, length, rate);
    // Hits a wire apart differ by about twice what hits alike do (1.9 against 1 dB).
    EXPECT_GT (changed, 1.5 * alike) << "the filter's FM input now follows the oscillator (alike " << alike << " dB)";
}

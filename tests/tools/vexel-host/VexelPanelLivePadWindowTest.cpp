// The controller panel's live pad end to end: vexel-host --gui on an X server
// of the test's own, the pad dragged through the server as a user drags it,
// the filter's cutoff read back from the host's controls and heard in the
// output.

#include "EditorWindowFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
constexpr int rate = 44100;
constexpr int controllerModel = 4480;
constexpr int shiftMode = 3124;
constexpr int cutoffControl = 5; // "LPF Cut", the master filter's cutoff (parameter 3)

/** Where a model's live pad lies in the editor's window, and its play key. */
struct PadArea
{
    int model, left, right, middleY, playX, playY, filterX, filterY;
};
constexpr PadArea pads[] = { { 0, 96, 225, 251, 209, 153, 271, 226 }, { 1, 287, 456, 203, 218, 112, 497, 167 } };

class VexelPanelLivePadWindowTest : public vexel_test::EditorWindowFixture, public ::testing::WithParamInterface<int>
{
protected:
    /** A drag along the pad's middle from x1 to x2, through every tenth of the way. */
    static std::string Drag (double time, const PadArea& pad, int x1, int x2)
    {
        std::string line = std::to_string (time) + "s drag " + std::to_string (x1) + " " + std::to_string (pad.middleY) + " "
                         + std::to_string (x2) + " " + std::to_string (pad.middleY) + " via";
        for (int i = 1; i < 10; ++i)
            line += " " + std::to_string (x1 + (x2 - x1) * i / 10) + " " + std::to_string (pad.middleY);
        return line;
    }
    /** The values the host saw a control take, in order. */
    static std::vector<double> ControlValues (const std::string& out, int index)
    {
        std::vector<double> values;
        const std::regex line ("host-control slot=1 index=" + std::to_string (index) + " value=-?[0-9]+ parameter=([0-9.e-]+)");
        for (auto it = std::sregex_iterator (out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            values.push_back (std::stod ((*it)[1].str()));
        return values;
    }
};
} // namespace

TEST_P (VexelPanelLivePadWindowTest, DraggingAcrossThePadSweepsTheFilterAndTheOutputFollows)
{
    const PadArea& pad = pads[GetParam()];
    // The filter key clicked in shift mode latches the filter, so it stays
    // where the drag let go; the view opened anew for the model (without
    // looking for the controller).
    // At 120 BPM a bar lasts two seconds: the three bars compared play the same hits.
    const double play = 1.0, bar = 2.0, closed = play + bar - 0.15, opened = play + 2 * bar - 0.15, end = play + 3 * bar + 0.1;
    const std::vector<std::string> at = {
        "0 tempo 120", "0 parameter 3035 0", "0 parameter " + std::to_string (controllerModel) + " " + std::to_string (pad.model), "0.3s close-view",
        "0.6s open-view", "0.8s parameter " + std::to_string (shiftMode) + " 1",
        "0.85s click " + std::to_string (pad.filterX) + " " + std::to_string (pad.filterY), "0.95s parameter " + std::to_string (shiftMode) + " 0",
        std::to_string (play) + "s click " + std::to_string (pad.playX) + " " + std::to_string (pad.playY),
        // Closed: from the middle to the left edge; open: from there to the right edge.
        Drag (closed, pad, (pad.left + pad.right) / 2, pad.left + 3), Drag (opened, pad, pad.left + 3, pad.right - 3) };
    const auto run = GuiRun ({ "--seconds", std::to_string (end), "--output-dir", "out" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // The cutoff follows the drag: down to the left edge, then up across the pad.
    const auto cutoff = ControlValues (run.out, cutoffControl);
    ASSERT_GE (cutoff.size(), 10u);
    const auto lowest = std::min_element (cutoff.begin(), cutoff.end());
    EXPECT_LT (*lowest, 0.1);
    EXPECT_GT (cutoff.back(), 0.9);
    int rises = 0;
    for (auto it = lowest + 1; it != cutoff.end(); ++it)
        rises += *it > *(it - 1) ? 1 : 0;
    EXPECT_GE (rises, 6) << "written along the drag, not only at its end";

    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) ((end - 0.2) * rate));
    // The energy above 4 kHz of each bar: a low pass closed to the left edge
    // takes nearly all of it, opened to the right gives it back. (The first
    // bar plays through the filter as the latch found it.)
    const auto highOfBar = [&played, play, bar] (int n) {
        const double from = play + n * bar;
        const int start = (int) ((from + 0.1) * rate), stop = (int) ((from + bar - 0.2) * rate);
        const double rms = played.getRMSLevel (0, start, stop - start);
        return rms * rms * vexel_test::HighShare (played, start, stop, rate);
    };
    const double closedHigh = highOfBar (1), reopened = highOfBar (2);
    EXPECT_GT (reopened, 1e-4) << "the pattern plays through the opened filter";
    EXPECT_GT (reopened, 10.0 * closedHigh) << "the filter closed at the left edge and opened at the right";
}

INSTANTIATE_TEST_SUITE_P (BothModels, VexelPanelLivePadWindowTest, ::testing::Values (0, 1));

// The controller panel's transport keys end to end: vexel-host --gui on an X
// server of the test's own, the keys clicked through the server, the onsets
// of what the run played and the keys' lights read back.

#include "EditorWindowFixture.h"
#include "PanelPreviewProbes.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

namespace
{
constexpr int rate = 44100;
constexpr int controllerModel = 4480;

struct At
{
    int x, y;
};

/** Where a model's transport keys lie in the editor's window (the panel under the toolbar). */
struct TransportKeys
{
    int model;
    At record, stop, play;
};
constexpr TransportKeys keyRows[] = { { 0, { 111, 153 }, { 160, 153 }, { 209, 153 } }, { 1, { 88, 112 }, { 156, 112 }, { 218, 112 } } };

class VexelPanelTransportWindowTest : public vexel_test::EditorWindowFixture, public ::testing::WithParamInterface<int>
{
protected:
    static std::string Click (double time, At at)
    {
        return std::to_string (time) + "s click " + std::to_string (at.x) + " " + std::to_string (at.y);
    }
    /** The main pair's loudest sample over the `length` seconds from `from`. */
    static float PeakOver (const juce::AudioBuffer<float>& played, double from, double length)
    {
        const int start = (int) (from * rate), count = std::min ((int) (length * rate), played.getNumSamples() - start);
        if (count <= 0)
            return 0.0f;
        return std::max (played.getMagnitude (0, start, count), played.getMagnitude (1, start, count));
    }
    static int OnsetsBetween (const std::vector<double>& onsets, double from, double to)
    {
        return (int) std::count_if (onsets.begin(), onsets.end(), [=] (double t) { return t >= from && t < to; });
    }
    /** A lit key glows orange round its symbol: the mean of a strip inside its top edge. */
    static bool Lit (const platform::RgbImage& shot, At key)
    {
        int red = 0, blue = 0, n = 0;
        for (int dx = -12; dx <= 12; ++dx)
            for (int dy = -16; dy <= -12; ++dy)
            {
                const auto p = shot.At (key.x + dx, key.y + dy);
                red += p.red;
                blue += p.blue;
                ++n;
            }
        return red / n > 130 && red / n - blue / n > 50;
    }
};
} // namespace

TEST_P (VexelPanelTransportWindowTest, PlayPauseStopAndRecordDriveTheEngineAndTheKeysShowItBack)
{
    // A model per run, each in a data folder of its own: what one run leaves stored never starts the next.
    {
        const TransportKeys& keys = keyRows[GetParam()];
        // The model is read as the editor opens: written, then the view opened anew
        // (without looking for the controller, so no popup covers the panel).
        std::vector<std::string> at = { "0 parameter 3035 0", "0 parameter " + std::to_string (controllerModel) + " " + std::to_string (keys.model),
                                        "0.3s close-view", "0.6s open-view" };
        const double opened = 0.6;
        const double play = opened + 1.2, pause = opened + 2.4, resume = opened + 3.2, stop = opened + 4.2, end = opened + 5.4;
        at.push_back (Click (opened + 0.8, keys.record));
        at.push_back (Click (play, keys.play));
        at.push_back (std::to_string (play + 0.8) + "s screenshot playing.png");
        at.push_back (std::to_string (pause + 0.4) + "s screenshot paused.png");
        at.push_back (Click (pause, keys.play));
        at.push_back (Click (resume, keys.play));
        at.push_back (Click (stop, keys.stop));
        at.push_back (std::to_string (stop + 0.7) + "s screenshot stopped.png");
        const auto run = GuiRun ({ "--seconds", std::to_string (end), "--output-dir", "out", "--quiet-controls" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto played = ReadWav ("out/slot1-main.wav");
        ASSERT_GT (played.getNumSamples(), (int) ((end - 0.2) * rate));
        // The pattern's first hit starts with each start; what rings on after a
        // pause or a stop dies away.
        const auto onsets = vexel_test::Onsets (played, rate);
        EXPECT_EQ (OnsetsBetween (onsets, 0.1, play), 0) << "stopped before play";
        EXPECT_EQ (OnsetsBetween (onsets, play, play + 0.15), 1) << "play starts the pattern at once";
        EXPECT_EQ (OnsetsBetween (onsets, resume, resume + 0.15), 1) << "play resumes it at once";
        const float playing = PeakOver (played, play + 0.2, pause - play - 0.2);
        EXPECT_GT (playing, 0.1f);
        EXPECT_GT (PeakOver (played, resume + 0.2, stop - resume - 0.2), 0.1f) << "playing again";
        EXPECT_LT (PeakOver (played, pause + 0.6, resume - pause - 0.6), 0.3f * playing) << "paused";
        EXPECT_LT (PeakOver (played, stop + 0.6, end - stop - 0.6), 0.01f) << "stop stops it";
        EXPECT_LT (PeakOver (played, 0.1, play - 0.1), 1e-4f) << "silence before play";

        const auto whilePlaying = Picture ("playing.png"), stopped = Picture ("stopped.png");
        EXPECT_TRUE (Lit (whilePlaying, keys.play));
        EXPECT_FALSE (Lit (whilePlaying, keys.stop));
        EXPECT_TRUE (Lit (whilePlaying, keys.record)) << "armed by its click, as the engine echoes it";
        const auto paused = Picture ("paused.png");
        EXPECT_FALSE (Lit (paused, keys.stop));
        EXPECT_FALSE (Lit (paused, keys.record)) << "the engine ends recording with the pause, and the key shows it";
        EXPECT_TRUE (Lit (stopped, keys.stop));
        EXPECT_FALSE (Lit (stopped, keys.play));
        EXPECT_FALSE (Lit (stopped, keys.record));
    }
}

INSTANTIATE_TEST_SUITE_P (BothModels, VexelPanelTransportWindowTest, ::testing::Values (0, 1));

TEST_F (VexelPanelTransportWindowTest, TheTransportTapAndLivePadKeysLieWhereTheArtsPreviewShowsThem)
{
    // Stopped, the stop key lit and the filter mode on, as the preview draws
    // them; the panel lies under the toolbar (32), the preview is the picture
    // drawn at (11, 8).
    const auto run = GuiRun ({ "--seconds", "3", "--quiet-controls" }, vexel_test::PanelShotScript());
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto shot = Picture ("panel.png");
    // Panel positions: main section (24, 87) with its transport, live pad section (53, 161).
    const std::vector<vexel_test::PanelProbe> probes = { { "record", 24 + 64 + 23, 87 + 12 + 22 },  { "stop, lit", 24 + 113 + 23, 87 + 12 + 22 },
                   { "play", 24 + 162 + 23, 87 + 12 + 22 },   { "record's rim", 24 + 64 + 6, 87 + 12 + 6 },
                   { "TAP", 24 + 220 + 22, 87 + 12 + 22 },    { "filter, on", 53 + 192 + 20, 161 + 12 + 12 },
                   { "slicer", 53 + 193 + 8, 161 + 43 + 12 }, { "roller", 53 + 191 + 8, 161 + 70 + 12 },
                   { "live pad's well", 53 + 30, 161 + 10 } };
    vexel_test::ExpectPanelMatchesPreview (shot, probes, 6);
}

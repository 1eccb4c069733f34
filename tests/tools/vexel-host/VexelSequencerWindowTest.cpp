// The sequencer and song pages through vexel-host --gui: steps clicked and
// painted, a lane drawn and a song chain dragged in the plug-in's own window
// on an X server of the test's own, and what the engine then played, read
// back from the run's WAV and its screenshots.

#include "RenderMeasures.h"
#include "RtasHostFixture.h"

#include "platform/uidriver/PngFile.h"
#include "tests/support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::HostRun;
using vexel_test::Quote;

/** The factory start project's sequencer page in the 920-pixel editor: the
    toolbar's TOP key shows it; step n (1-16) of track t (1-8 in view). */
constexpr int topKeyX = 390, topKeyY = 15;
constexpr int StepX (int step) { return 104 + 40 * (step - 1); }
constexpr int TrackY (int track) { return 160 + 40 * (track - 1); }
constexpr int soloX = 735;

/** A lit step key is amber; an unlit one is a dark slate. */
bool IsLit (const RgbImage::Pixel& p) { return p.red > 180 && p.blue < 100; }

class VexelSequencerWindowTest : public vexel_test::RtasHostFixture
{
protected:
    void SetUp() override
    {
        RtasHostFixture::SetUp();
        if (! server.IsRunning())
            GTEST_SKIP() << server.GetError();
    }

    /** vexel-host --gui on the plug-in, a script line per `at`, the main pair written to out/. */
    HostRun Gui (double seconds, const std::vector<std::string>& at)
    {
        std::vector<std::string> args = { "--seconds", std::to_string (seconds), "--output-dir", "out", "--levels" };
        vexel_test::AppendScript (args, at);
        std::string command = "env DISPLAY=" + server.GetName() + " " + vexel_test::PrivateDataEnvironment (folder)
                            + " VEXEL_DIALOGS=dismiss " + Quote (VEXEL_HOST_PATH) + " --gui";
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (VEXEL_RTAS_PATH));
    }

    RgbImage Picture (const std::string& name)
    {
        RgbImage image;
        std::string error;
        EXPECT_TRUE (PngFile::Read ((folder / name).string(), image, error)) << error;
        return image;
    }

    /** Clicks at `x y` pairs from `start`, `gap` seconds apart; returns the time after the last. */
    static double Clicks (std::vector<std::string>& at, double start, double gap, const std::vector<std::pair<int, int>>& points)
    {
        for (const auto& [x, y] : points)
        {
            at.push_back (std::to_string (start) + "s click " + std::to_string (x) + " " + std::to_string (y));
            start += gap;
        }
        return start;
    }

    vexel_test::PrivateXServer server;
};
} // namespace

// Track 6 of the start project (a tom, not the selected drum) is empty: steps
// 1, 5, 9 and 13 clicked on and the track soloed, it plays a hit on every beat
// from the play on, and nothing between.
TEST_F (VexelSequencerWindowTest, StepsClickedOnATrackAreWhereItsHitsSound)
{
    const int track = 6;
    std::vector<std::string> at = { "0 tempo 120", "0.5s click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY),
                                    "2.5s screenshot before.png" };
    double t = Clicks (at, 3.0, 0.25,
                       { { StepX (1), TrackY (track) }, { StepX (5), TrackY (track) }, { StepX (9), TrackY (track) },
                         { StepX (13), TrackY (track) }, { soloX, TrackY (track) } });
    const double playAt = std::ceil (t + 1.0);
    at.push_back (std::to_string (playAt - 0.5) + "s screenshot clicked.png");
    at.push_back (std::to_string (playAt) + "s play");
    const double seconds = playAt + 4.2;
    const auto run = Gui (seconds, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // What the page shows.
    const auto before = Picture ("before.png"), clicked = Picture ("clicked.png");
    for (int step = 1; step <= 16; ++step)
    {
        EXPECT_FALSE (IsLit (before.At (StepX (step), TrackY (track)))) << "step " << step << " before";
        EXPECT_EQ (IsLit (clicked.At (StepX (step), TrackY (track))), (step - 1) % 4 == 0) << "step " << step << " clicked";
    }

    // What the engine played: a hit on each beat (a quarter note, 0.5 s at 120
    // BPM) from the play on, within a block and a little, and none between.
    const auto audio = ReadWav ("out/slot1-main.wav");
    const int rate = 44100;
    const auto onsets = vexel_test::Onsets (audio, rate);
    std::vector<double> afterPlay;
    for (const double o : onsets)
    {
        EXPECT_GT (o, playAt - 0.02) << "nothing sounds before the play";
        if (o > playAt - 0.02)
            afterPlay.push_back (o - playAt);
    }
    std::string heard;
    for (const double o : afterPlay)
        heard += std::to_string (o) + " ";
    const int beats = (int) std::floor ((seconds - playAt - 0.1) / 0.5) + 1;
    ASSERT_EQ ((int) afterPlay.size(), beats) << heard;
    for (int b = 0; b < beats; ++b)
        EXPECT_NEAR (afterPlay[(size_t) b], 0.5 * b, 0.03) << "beat " << b << ": " << heard;
}

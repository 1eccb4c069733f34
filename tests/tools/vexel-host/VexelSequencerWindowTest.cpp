// The sequencer and song pages through vexel-host --gui: steps clicked and
// painted and a song chain dragged in the plug-in's own window on an X server
// of the test's own, and what the engine then played, read back from the
// run's WAV and its screenshots.

#include "RenderMeasures.h"
#include "EditorWindowFixture.h"
#include "UndoLine.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::HostRun;

/** The factory start project's sequencer page in the 920-pixel editor: the
    toolbar's TOP key shows it; step n (1-16) of track t (1-8 in view). */
constexpr int topKeyX = 390, topKeyY = 15;
constexpr int StepX (int step) { return 104 + 40 * (step - 1); }
constexpr int TrackY (int track) { return 160 + 40 * (track - 1); }
constexpr int soloX = 735;
/** The song page's key, bank A's pattern keys in the pattern circle (the
    patterns clockwise from the top), and the gap before bar n of the song
    chain's first row (a drop there inserts the pattern before that bar; one
    on the bar's right half puts the pattern in its place). */
constexpr int songKeyX = 176, songKeyY = 472;
constexpr int CircleX (int pattern) { return 574 + std::array { 132, 166, 192, 212, 222, 212, 192, 166, 131, 94, 65, 49, 46, 49, 65, 94 }[pattern - 1]; }
constexpr int CircleY (int pattern) { return 86 + std::array { 3, 6, 22, 51, 89, 123, 149, 169, 179, 169, 149, 123, 88, 51, 22, 6 }[pattern - 1]; }
constexpr int GapX (int bar) { return 96 + 41 * (bar - 1); }
constexpr int onBarX = 20;
constexpr int barY = 311;

/** A lit step key is amber; an unlit one is a dark slate. */
bool IsLit (const RgbImage::Pixel& p) { return p.red > 180 && p.blue < 100; }

class VexelSequencerWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** vexel-host --gui on the plug-in, a script line per `at`, the main pair written to out/. */
    HostRun Gui (double seconds, const std::vector<std::string>& at)
    {
        return GuiRun ({ "--seconds", std::to_string (seconds), "--output-dir", "out", "--levels" }, at);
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

    /** An edit of an empty track of the start project (not the selected
        drum, whose click is the controller's step key): steps clicked, or
        one stroke from the first to the last. */
    struct StepEdit
    {
        int track;
        bool drag;
        std::vector<int> steps;
    };

    /** The edit made on the sequencer page and the track soloed: the page
        lights those steps, and from the play on the track sounds a hit on
        each of them and nothing between. */
    void ExpectHeardWhereShown (const StepEdit& edit)
    {
        // 60 BPM: a step is a quarter of a second, far longer than a block.
        const double stepSeconds = 0.25, barSeconds = 16 * stepSeconds;
        const int y = TrackY (edit.track);
        std::vector<std::string> at = { "0 tempo 60", "0.5s click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY),
                                        "2.5s screenshot before.png" };
        double t = 3.0;
        if (edit.drag)
            at.push_back (std::to_string (t) + "s drag " + std::to_string (StepX (edit.steps.front())) + " " + std::to_string (y) + " "
                          + std::to_string (StepX (edit.steps.back())) + " " + std::to_string (y));
        else
            for (const int step : edit.steps)
                t = Clicks (at, t, 0.25, { { StepX (step), y } });
        t = Clicks (at, t + 1.0, 0.25, { { soloX, y } });
        const double playAt = std::ceil (t + 1.0);
        at.push_back (std::to_string (playAt - 0.5) + "s screenshot edited.png");
        at.push_back (std::to_string (playAt) + "s play");
        const auto run = Gui (playAt + barSeconds + 0.4, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto before = Picture ("before.png"), edited = Picture ("edited.png");
        for (int step = 1; step <= 16; ++step)
        {
            const bool set = std::find (edit.steps.begin(), edit.steps.end(), step) != edit.steps.end();
            EXPECT_FALSE (IsLit (before.At (StepX (step), y))) << "step " << step << " before";
            EXPECT_EQ (IsLit (edited.At (StepX (step), y)), set) << "step " << step;
        }

        // The bar and the next one's first step: each hit within a block and a
        // little of its step, the even sixteenths late by the project's swing.
        std::vector<double> expected;
        for (const int step : edit.steps)
            expected.push_back ((step - 1) * stepSeconds);
        expected.push_back (barSeconds + (edit.steps.front() - 1) * stepSeconds);
        std::vector<double> heard;
        std::string said;
        for (const double o : vexel_test::Onsets (ReadWav ("out/slot1-main.wav"), 44100))
        {
            EXPECT_GT (o, playAt - 0.02) << "nothing sounds before the play";
            if (o - playAt < barSeconds + stepSeconds / 2)
                heard.push_back (o - playAt);
            said += std::to_string (o - playAt) + " ";
        }
        ASSERT_EQ (heard.size(), expected.size()) << said;
        for (size_t i = 0; i < heard.size(); ++i)
        {
            const bool swung = std::lround (expected[i] / stepSeconds) % 2 == 1;
            EXPECT_GT (heard[i], expected[i] - 0.03) << said;
            EXPECT_LT (heard[i], expected[i] + (swung ? 0.08 : 0.03)) << said;
        }
    }

    /** The RMS of the main pair's left channel over [from, to) seconds. */
    double Rms (const juce::AudioBuffer<float>& audio, double from, double to)
    {
        const int start = (int) (from * 44100), length = std::min (audio.getNumSamples() - start, (int) ((to - from) * 44100));
        return length > 0 ? audio.getRMSLevel (0, start, length) : 0.0;
    }

    /** Above this share over 4 kHz a bar is A1's, bright with its hats (about
        0.10; A2, A3 and A5 give about 0.03). */
    static constexpr double brightBar = 0.06;

    /** A pattern of bank A dragged from the pattern circle into the gap
        before a bar of the song chain, or onto the bar. */
    struct Drop
    {
        int pattern, bar;
        bool onBar = false;
    };

    /** How a bar of the song sounds: loud enough to hear, and how much of it
        lies above 4 kHz (the start project's A1 is bright with its hats, its
        A2, A3 and A5 are dark). */
    struct Bar
    {
        double level, brightness;
    };

    /** The start project's song (A1 A2 A5 A3 ...) played from its first bar
        at 120 BPM (two seconds a bar) after the drops, one at a time as a
        user makes them on the song page: how its first `count` bars sound. */
    std::vector<Bar> SongBars (const std::vector<Drop>& drops, int count)
    {
        std::vector<std::string> at = { "0 tempo 120", "0.5s click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY),
                                        "2s click " + std::to_string (songKeyX) + " " + std::to_string (songKeyY) };
        double t = 3.0;
        for (const auto& drop : drops)
        {
            at.push_back (std::to_string (t) + "s drag " + std::to_string (CircleX (drop.pattern)) + " " + std::to_string (CircleY (drop.pattern))
                          + " " + std::to_string (GapX (drop.bar) + (drop.onBar ? onBarX : 0)) + " " + std::to_string (barY));
            t += 1.0;
        }
        const double playAt = t + 1.5;
        at.push_back (std::to_string (playAt - 0.5) + "s song-mode on");
        at.push_back (std::to_string (playAt) + "s play");
        const auto run = Gui (playAt + 2.0 * count + 0.2, at);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        const auto audio = ReadWav ("out/slot1-main.wav");
        std::vector<Bar> bars;
        for (int b = 0; b < count; ++b)
        {
            const double from = playAt + 2.0 * b + 0.1, to = from + 1.8;
            bars.push_back ({ Rms (audio, from, to), vexel_test::HighShare (audio, (int) (from * 44100), (int) (to * 44100), 44100) });
        }
        return bars;
    }

    enum Sound
    {
        silent,
        bright,
        dark
    };

    /** After the drops, the song's bars sound as told, bar by bar. */
    void ExpectSongPlays (const std::vector<Drop>& drops, const std::vector<Sound>& expected)
    {
        const auto bars = SongBars (drops, (int) expected.size());
        std::string heard;
        for (const auto& bar : bars)
            heard += "(" + std::to_string (bar.level) + " " + std::to_string (bar.brightness) + ") ";
        for (size_t b = 0; b < bars.size(); ++b)
        {
            const auto& bar = bars[b];
            if (expected[b] == silent)
                EXPECT_LT (bar.level, 1e-3) << "bar " << b + 1 << ": " << heard;
            else
            {
                EXPECT_GT (bar.level, 0.01) << "bar " << b + 1 << ": " << heard;
                if (expected[b] == bright)
                    EXPECT_GT (bar.brightness, brightBar) << "bar " << b + 1 << ": " << heard;
                else
                    EXPECT_LT (bar.brightness, brightBar) << "bar " << b + 1 << ": " << heard;
            }
        }
    }
};
} // namespace

TEST_F (VexelSequencerWindowTest, AStrokeAcrossTheSixteenStepsIsOneUndoStepAndItsUndoSilencesThem)
{
    // An empty track soloed, a stroke across its sixteen steps, then the
    // controller's undo: the history grows by one step for the stroke, the
    // one undo takes all sixteen back (the page and the engine), and the redo
    // puts them back, heard in the next bar.
    const int y = TrackY (5);
    const auto at = [] (double t, const std::string& line) { return std::to_string (t) + "s " + line; };
    const std::vector<std::string> script = {
        "0 tempo 60",
        at (0.5, "click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY)),
        at (2.5, "click " + std::to_string (soloX) + " " + std::to_string (y)),
        at (3.5, "undo-depth"),
        at (4.0, "drag " + std::to_string (StepX (1)) + " " + std::to_string (y) + " " + std::to_string (StepX (16)) + " " + std::to_string (y)),
        at (5.5, "undo-depth"),
        at (5.8, "screenshot painted.png"),
        at (6.0, "undo"),
        at (6.8, "screenshot undone.png"),
        at (7.0, "play"),
        at (10.8, "redo"),
        at (11.5, "screenshot redone.png"),
    };
    const auto run = Gui (15.2, script);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // The history keeps a bounded number of steps, so its depth may stay
    // the same when a step comes in; the name of the next undo tells them apart.
    const auto lines = run.Lines ("undo slot=1 ");
    ASSERT_EQ (lines.size(), 3u) << run.out;
    EXPECT_EQ (vexel_test::UndoText (lines[1], "next"), "Pattern Edit") << lines[1];
    EXPECT_EQ (vexel_test::UndoField (lines[2], "undoable"), vexel_test::UndoField (lines[1], "undoable") - 1) << "one undo step: " << lines[2];
    EXPECT_EQ (vexel_test::UndoField (lines[2], "redoable"), 1) << lines[2];
    EXPECT_EQ (vexel_test::UndoText (lines[2], "next"), vexel_test::UndoText (lines[0], "next")) << "the undo took the whole stroke back: " << lines[2];
    const auto redone = run.Lines ("redo slot=1 ");
    ASSERT_EQ (redone.size(), 1u) << run.out;
    EXPECT_EQ (vexel_test::UndoText (redone[0], "next"), "Pattern Edit") << redone[0];
    EXPECT_EQ (vexel_test::UndoField (redone[0], "redoable"), 0) << redone[0];

    const auto painted = Picture ("painted.png"), undone = Picture ("undone.png"), back = Picture ("redone.png");
    int litAgain = 0;
    for (int step = 1; step <= 16; ++step)
    {
        EXPECT_TRUE (IsLit (painted.At (StepX (step), y))) << "step " << step << " painted";
        EXPECT_FALSE (IsLit (undone.At (StepX (step), y))) << "step " << step << " undone";
        litAgain += IsLit (back.At (StepX (step), y)) ? 1 : 0;
    }
    // Taken while playing: the play position's step shows the cursor.
    EXPECT_GE (litAgain, 15) << "redone";

    // The soloed track is silent through the bar after the undo (7 s to 11 s
    // at 60 BPM), and plays its sixteen hits again in the bar after the redo.
    const auto audio = ReadWav ("out/slot1-main.wav");
    EXPECT_LT (Rms (audio, 7.0, 10.9), 1e-4);
    int heard = 0;
    std::string said;
    for (const double o : vexel_test::Onsets (audio, 44100))
    {
        said += std::to_string (o) + " ";
        heard += o > 10.95 && o < 14.95 ? 1 : 0;
    }
    EXPECT_EQ (heard, 16) << said;
}

TEST_F (VexelSequencerWindowTest, ACutoffLaneDrawnLowThroughTheWindowDarkensTheTracksSound)
{
    // Track 1 (the start project's bass drum) soloed and opened, its lane
    // menu answered "Cutoff" as a user picks it, then a pen stroke along the
    // bottom of the lane across the sixteen steps, or none: the track then
    // plays its bar with the filter shut down and sounds darker.
    const auto play = [&] (bool drawn, const char* shot) {
        std::vector<std::string> at = { "0 tempo 60", "0.5s click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY),
                                        "2s click " + std::to_string (soloX) + " " + std::to_string (TrackY (1)), "2.5s click 784 161",
                                        "3.2s menu-answer Cutoff", "3.5s click 765 280" };
        if (drawn)
            at.push_back ("4.5s drag 90 284 715 284");
        at.push_back ("5.5s screenshot " + std::string (shot));
        at.push_back ("6s play");
        const auto run = Gui (10.2, at);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (run.Lines ("menu-answer slot=1 ").size(), 1u) << run.out;
        EXPECT_NE (run.err.find ("menu answered \"Cutoff\": item 1"), std::string::npos) << "the lane menu's first item: " << run.err;
        const auto audio = ReadWav ("out/slot1-main.wav");
        return std::pair { Rms (audio, 6.0, 10.0), vexel_test::EnergyShareAbove (audio, 400.0, (int) (6.0 * 44100), (int) (10.0 * 44100), 44100) };
    };
    const auto [openLevel, openShare] = play (false, "lane-open.png");
    const auto lightInLane = [&] (const char* shot) {
        const auto picture = Picture (shot);
        int light = 0;
        for (int x = 90; x < 715; ++x)
            for (int y = 282; y < 288; ++y)
            {
                const auto p = picture.At (x, y);
                light += p.blue > 180 && p.red > 100 ? 1 : 0;
            }
        return light;
    };
    EXPECT_LT (lightInLane ("lane-open.png"), 20) << "the lane starts empty";
    const auto [shutLevel, shutShare] = play (true, "lane-drawn.png");
    EXPECT_GT (lightInLane ("lane-drawn.png"), 1000) << "the stroke's values along the lane's bottom";
    ASSERT_GT (openLevel, 0.01) << "the bass drum plays its bar";
    ASSERT_GT (shutLevel, 0.0) << "the kick's body still sounds";
    // Its click, the part above 400 Hz, is all but gone.
    EXPECT_LT (shutShare, 0.5 * openShare) << openShare << " " << shutShare;
}

TEST_F (VexelSequencerWindowTest, StepsOneFiveNineAndThirteenClickedOnATrackAreWhereItsHitsSound)
{
    ExpectHeardWhereShown ({ 6, false, { 1, 5, 9, 13 } });
}

TEST_F (VexelSequencerWindowTest, AStrokeAcrossTheSixteenStepsPaintsEachWhereItsHitSounds)
{
    ExpectHeardWhereShown ({ 5, true, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } });
}

TEST_F (VexelSequencerWindowTest, ASongChainPlaysItsBarsInTheOrderTheyWereDraggedIn)
{
    // The empty A16 before the song's first pattern: a silent bar, then A1.
    ExpectSongPlays ({ { 16, 1 } }, { silent, bright });
    // Two patterns that sound apart, A3 then A1 before the second bar: A3 A1
    // A1 A2. A lost, swapped or misplaced drop plays another order.
    ExpectSongPlays ({ { 3, 1 }, { 1, 2 } }, { dark, bright, bright, dark });
    // Dropped on bars 1 and 2, A3 and A1 take the places of A1 and A2: A3 A1 A5.
    ExpectSongPlays ({ { 3, 1, true }, { 1, 2, true } }, { dark, bright, dark });
}

TEST_F (VexelSequencerWindowTest, AnUneditedSongChainOpensWithItsFirstPattern)
{
    // The check on the drags' own: the song opens with A1, then A2.
    ExpectSongPlays ({}, { bright, dark });
}

// The controller panel in the plug-in's editor end to end: vexel-host --gui on
// an X server of the test's own, the pads clicked through the server as a
// user clicks them, what the run played read back.

#include "EditorWindowFixture.h"
#include "PanelPreviewProbes.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

namespace
{
using vexel_test::HostRun;

constexpr int rate = 44100;
constexpr int trackMute = 7; // the first track's mute; tracks 2-16 follow
constexpr int controllerModel = 4480;

/** The centre of pad `column` in the editor's window (the panel right under
    the toolbar, as the editor opens), per model. */
struct PadRow
{
    int model, firstX, pitch, y;
    int X (int column) const { return firstX + pitch * column; }
};
constexpr PadRow padRows[] = { { 0, 112, 96, 595 }, { 1, 107, 98, 500 } };

class VexelPanelWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** The main pair's loudest sample over the `length` seconds from `from`. */
    static float PeakOver (const juce::AudioBuffer<float>& played, double from, double length)
    {
        const int start = (int) (from * rate), count = std::min ((int) (length * rate), played.getNumSamples() - start);
        if (count <= 0)
            return 0.0f;
        return std::max (played.getMagnitude (0, start, count), played.getMagnitude (1, start, count));
    }
    /** Script lines that leave only track `heard` unmuted. */
    static std::vector<std::string> OnlyTrack (double time, int heard)
    {
        std::vector<std::string> at;
        for (int t = 0; t < 8; ++t)
            at.push_back (std::to_string (time) + "s parameter " + std::to_string (trackMute + t) + (t == heard ? " 0" : " 1"));
        return at;
    }
};
} // namespace

TEST_F (VexelPanelWindowTest, AClickOnPadIPlaysTrackIOnBothModels)
{
    // With all but track i muted, a click on pad i is heard and a click on
    // another pad is not; then the other way round, so each pad is heard as
    // its own track and not as any other.
    struct Pair
    {
        int a, b;
    };
    for (const PadRow& row : padRows)
        for (const Pair pair : { Pair { 0, 3 }, Pair { 6, 1 } })
        {
            SCOPED_TRACE ("model " + std::to_string (row.model) + ", pads " + std::to_string (pair.a) + " and " + std::to_string (pair.b));
            std::vector<std::string> at;
            double opened = 0.0;
            if (row.model == 1)
            {
                // The model is read as the editor opens: written, then the view opened anew.
                at = { "0 parameter " + std::to_string (controllerModel) + " 1", "0.3s close-view", "0.6s open-view" };
                opened = 0.6;
            }
            // A press held while the mouse moves a few pixels, as a hand's click lasts some
            // blocks: a press let go within one block is cut by its own release before it sounds.
            const auto click = [&row] (double time, int column) {
                const std::string x = std::to_string (row.X (column));
                std::string line = std::to_string (time) + "s drag " + x + " " + std::to_string (row.y - 4) + " " + x + " "
                                 + std::to_string (row.y + 4) + " via";
                for (int step = -3; step < 4; ++step)
                    line += " " + x + " " + std::to_string (row.y + step);
                return line;
            };
            // The muted pad first each time, so no tail of the heard one rings into its measure.
            for (const auto& line : OnlyTrack (opened + 0.1, pair.a))
                at.push_back (line);
            const double muteB = opened + 1.2, hearA = opened + 2.0;
            at.push_back (click (muteB, pair.b));
            at.push_back (click (hearA, pair.a));
            for (const auto& line : OnlyTrack (opened + 3.4, pair.b))
                at.push_back (line);
            const double muteA = opened + 4.0, hearB = opened + 4.8;
            at.push_back (click (muteA, pair.a));
            at.push_back (click (hearB, pair.b));
            const auto run = GuiRun ({ "--seconds", std::to_string (opened + 5.8), "--block-size", "64", "--output-dir", "out", "--quiet-controls" }, at);
            ASSERT_EQ (run.exitCode, 0) << run.err;
            const auto played = ReadWav ("out/slot1-main.wav");
            ASSERT_GT (played.getNumSamples(), (int) ((opened + 5.6) * rate));
            EXPECT_LT (PeakOver (played, opened + 0.5, 0.6), 1e-4f) << "silence before any click";
            EXPECT_LT (PeakOver (played, muteB, 0.7), 1e-4f) << "pad " << pair.b << " plays its own, muted track";
            EXPECT_GT (PeakOver (played, hearA, 0.7), 0.01f) << "pad " << pair.a << " plays its unmuted track";
            EXPECT_LT (PeakOver (played, muteA + 0.1, 0.6), 1e-4f) << "pad " << pair.a << " is now muted";
            EXPECT_GT (PeakOver (played, hearB, 0.7), 0.01f) << "pad " << pair.b << " plays its track once unmuted";
        }
}

TEST_F (VexelPanelWindowTest, TheFullSizePanelInTheWindowMatchesTheArtsPreviewOfTheController)
{
    // The editor opened without looking for the controller, so no popup dims
    // it. The panel lies under the toolbar (30) at the content's top (2); the
    // preview is the controller picture, which the panel draws at (11, 8).
    const auto run = GuiRun ({ "--seconds", "3", "--quiet-controls" }, vexel_test::PanelShotScript());
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto shot = Picture ("panel.png");
    ASSERT_EQ (shot.width, 920);
    // Panel positions: the unlit pads' faces, the pad-mode keys, pattern keys
    // and bank A, the encoders, the jog wheel's middle, the screen's glass,
    // the About badge and the bare plate.
    const std::vector<vexel_test::PanelProbe> probes = { { "pad 1", 112, 563 },   { "pad 3", 304, 563 },        { "pad 6", 592, 563 },   { "pad 8", 784, 563 },
                   { "select", 107, 321 },  { "bank", 158, 321 },         { "mute", 198, 321 },    { "solo", 238, 321 },
                   { "pattern 16", 692, 135 }, { "pattern 1", 730, 124 }, { "bank A", 617, 168 },  { "jog wheel", 746, 213 },
                   { "swing", 744, 66 },    { "volume", 797, 66 },        { "screen", 370, 205 },  { "About badge", 444, 264 },
                   { "plate", 450, 160 },   { "left edge", 30, 200 },     { "instruments caption", 70, 628 } };
    vexel_test::ExpectPanelMatchesPreview (shot, probes, 6);
}

TEST_F (VexelPanelWindowTest, TheSmallPanelInTheWindowMatchesTheArtsPreviewOfTheSmallController)
{
    // The small controller's preview is put together from the sections' own
    // layout tables; the window must show each section's keys where it does.
    const auto run = GuiRun ({ "--seconds", "3", "--quiet-controls" }, vexel_test::PanelShotScript (1));
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto shot = Picture ("panel.png");
    ASSERT_EQ (shot.width, 920);
    // Panel positions, section by section: transport keys (stop lit), the three
    // encoders' middles, About badge and screen glass; the live pad's six mode
    // keys (filter lit); the recall key, jog wheel and its mode keys ("Instr"
    // lit); the sequencer's copy, erase, page lamps and keys, accent and loop;
    // the step keys' mode keys (step lit), three step keys and two of their lights; the pad-mode
    // keys, the knob column, unlit pads (not pad 6, under the server's pointer)
    // and their lights (pad 1 selected); and the bare plate.
    const std::vector<vexel_test::PanelProbe> probes = {
        { "record", 88, 78 },         { "stop", 155, 78 },           { "play", 214, 78 },          { "tempo", 303, 61 },
        { "swing", 368, 61 },         { "volume", 566, 61 },         { "About badge", 459, 55 },   { "screen", 640, 85 },
        { "filter", 496, 133 },       { "slicer", 496, 171 },        { "roller", 496, 209 },       { "instrument filter", 560, 133 },
        { "sends", 560, 171 },        { "pan and level", 560, 209 }, { "pattern recall", 754, 124 }, { "jog wheel", 677, 163 },
        { "Instr light", 722, 205 },  { "Prj", 632, 230 },           { "copy", 327, 281 },         { "erase", 327, 314 },
        { "page lamp 1", 409, 290 },  { "page lamp 3", 465, 290 },   { "page back", 429, 322 },    { "page forward", 478, 322 },
        { "accent", 551, 318 },       { "loop", 670, 318 },          { "bank key", 82, 303 },      { "step key's light", 180, 276 },
        { "tune key", 229, 303 },     { "step 2", 136, 390 },        { "step 5", 283, 390 },       { "step 16", 822, 390 },
        { "step 2's light", 136, 361 }, { "step 16's light", 822, 361 },
        { "select", 73, 177 },        { "pad bank", 131, 177 },      { "mute", 179, 177 },         { "solo", 229, 177 },
        { "knob 1", 816, 92 },        { "knob 3", 816, 276 },        { "pad 1", 108, 470 },        { "pad 3", 304, 470 },
        { "pad 8", 794, 470 },        { "pad light 1", 107, 538 },   { "pad light 4", 401, 538 },  { "plate", 860, 300 },
        { "left edge", 20, 250 }
    };
    vexel_test::ExpectPanelMatchesPreview (shot, probes, 6, 1);
}

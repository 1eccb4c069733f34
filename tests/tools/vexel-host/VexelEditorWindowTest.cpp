// The plug-in's own editor in vexel-host --gui's window on an X server of the
// test's own: its sizes, the refusal editor of an instance too many, and the
// toolbar driven as a user drives it, measured from the screenshots and from
// what the run played.

#include "EditorWindowFixture.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::Field;
using vexel_test::HostRun;

/** A rectangle of the editor (the toolbar's children, ToolbarLayout, lie at its top left). */
struct Area
{
    int x, y, width, height;
};
constexpr Area meters { 706, 7, 147, 15 };     // both master meters
constexpr Area tempoField { 371, 2, 41, 20 };  // shown with the instance's own transport
constexpr int tempoFieldX = 391, tempoFieldY = 12;
// The limiter box is the toolbar's last 45 pixels; its two clip lamps sit 6 pixels in, from 7 to 15 down.
constexpr int clipLampX = 920 - 45 + 7, clipLampY = 9;
constexpr int clipLampYs[] = { 9, 17 };
/** Beside the lamps: the toolbar's plain background. */
constexpr int besideLampX = clipLampX - 5;
// The clock-out lamp (the lower of the two MIDI clock lamps, 5 x 5 from 675, 18).
constexpr int clockOutLampX = 677, clockOutLampY = 20;

/** The sum of red, green and blue over an area: how much light it shows. */
long Light (const RgbImage& image, Area a)
{
    long sum = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
        {
            const auto p = image.At (x, y);
            sum += p.red + p.green + p.blue;
        }
    return sum;
}

/** How many pixels of an area are lit (brighter than mid-grey): the meters are black when silent. */
int Lit (const RgbImage& image, Area a)
{
    int lit = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
        {
            const auto p = image.At (x, y);
            lit += p.red + p.green + p.blue > 3 * 100 ? 1 : 0;
        }
    return lit;
}

/** How many pixels of an area differ between two pictures. */
int Changed (const RgbImage& a, const RgbImage& b, Area area)
{
    int changed = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            changed += a.At (x, y) == b.At (x, y) ? 0 : 1;
    return changed;
}

class VexelEditorWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** vexel-host --gui on the plug-in, a script line per `at`. */
    HostRun Gui (std::vector<std::string> args, const std::vector<std::string>& at)
    {
        args.push_back ("--quiet-controls");
        return GuiRun (std::move (args), at);
    }

};
} // namespace

TEST_F (VexelEditorWindowTest, TheEditorOpensAtTheSizeOfTheControllerModel)
{
    const struct
    {
        int model, height;
    } models[] = { { 0, 710 }, { 1, 604 } };
    for (const auto& m : models)
    {
        SCOPED_TRACE (m.model);
        const std::string shot = "model" + std::to_string (m.model) + ".png";
        // The model is read as the editor opens: written, then the view opened anew.
        const auto run = Gui ({ "--seconds", "3" }, { "0 parameter 4480 " + std::to_string (m.model), "0.5s close-view", "1s open-view",
                                                      "2s screenshot " + shot });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto windows = run.Lines ("gui slot=1 window=");
        ASSERT_EQ (windows.size(), 2u);
        EXPECT_EQ (Field (windows[0], "height"), "710") << "a fresh instance opens for the full-size controller";
        EXPECT_EQ (Field (windows[1], "width"), "920");
        EXPECT_EQ (Field (windows[1], "height"), std::to_string (m.height));
        const auto picture = Picture (shot);
        EXPECT_EQ (picture.width, 920);
        EXPECT_EQ (picture.height, m.height);
        // The editor fills its window: its toolbar across the top, its content down to the bottom.
        EXPECT_GT (Light (picture, { 0, 0, 920, 30 }), 0);
        EXPECT_GT (Light (picture, { 0, m.height - 40, 920, 40 }), 0);
    }
}

TEST_F (VexelEditorWindowTest, TheFifthInstanceShowsTheRefusalEditor)
{
    const auto run = Gui ({ "--seconds", "3", "--instances", "5" }, { "2s slot 4 screenshot fourth.png", "2s slot 5 screenshot fifth.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ (Field (run.Line ("gui slot=" + std::to_string (slot) + " window="), "height"), "710") << slot;
    const auto fifth = run.Line ("gui slot=5 window=");
    EXPECT_EQ (Field (fifth, "width"), "300");
    EXPECT_EQ (Field (fifth, "height"), "200");
    const auto refusal = Picture ("fifth.png");
    EXPECT_EQ (refusal.width, 300);
    EXPECT_EQ (refusal.height, 200);
    // Its one line, red on black, across the middle.
    int red = 0;
    for (int y = 85; y < 115; ++y)
        for (int x = 0; x < 300; ++x)
            red += refusal.At (x, y).red > 150 && refusal.At (x, y).green < 80 ? 1 : 0;
    EXPECT_GT (red, 50) << "the refusal's text is shown";
    EXPECT_EQ (Light (refusal, { 0, 0, 300, 60 }), 0);
    EXPECT_EQ (Picture ("fourth.png").height, 710);
}

TEST_F (VexelEditorWindowTest, ATempoTypedIntoTheToolbarIsHeldToItsRange)
{
    // The tempo field shows with the instance's own transport (sync mode 1),
    // which the toolbar reads as it is made; the project keeps its own tempo.
    // What was typed is heard: at 300 BPM the groove's steps come thirty times
    // as fast as at 10 BPM, where two steps fall in the seconds measured and
    // the groove sounds at less than half the loudness.
    const struct
    {
        const char* typed[3];
        double bpm;
    } entries[] = { { { "4", "0", "0" }, 300.0 }, { { "5", nullptr, nullptr }, 10.0 } };
    std::vector<double> loudness;
    std::vector<RgbImage> fields;
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.bpm);
        std::vector<std::string> at = { "0 parameter 3780 1", "0 parameter 3017 0", "0.3s close-view", "0.6s open-view",
                                        "1.2s double-click " + std::to_string (tempoFieldX) + " " + std::to_string (tempoFieldY),
                                        "1.5s key a ctrl" };
        double time = 1.6;
        for (const auto* key : e.typed)
            if (key != nullptr)
                at.push_back (std::to_string (time += 0.1) + "s key " + key);
        at.push_back ("2s key Return");
        at.push_back ("2.5s screenshot typed.png");
        // Its own transport, started as its play button starts it: the host's stays stopped.
        at.push_back ("3s parameter 3147 1");
        const auto run = Gui ({ "--seconds", "7", "--output-dir", "out" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (run.Line ("parameter slot=1 id=3780"), "parameter slot=1 id=3780 value=1 result=1");
        fields.push_back (Picture ("typed.png"));
        const auto played = ReadWav ("out/slot1-main.wav");
        ASSERT_GT (played.getNumSamples(), 44100 * 5);
        // From a second after the start on, both channels.
        const int from = 44100 * 4, length = played.getNumSamples() - from;
        loudness.push_back (played.getRMSLevel (0, from, length) + played.getRMSLevel (1, from, length));
    }
    ASSERT_EQ (loudness.size(), 2u);
    EXPECT_GT (loudness[0], 0.01) << "the groove plays at the fastest tempo";
    EXPECT_GT (loudness[0], 2.0 * loudness[1]) << loudness[0] << " at 300 BPM, " << loudness[1] << " at 10 BPM";
    EXPECT_GT (Changed (fields[0], fields[1], tempoField), 10) << "the field shows each tempo";
}

TEST_F (VexelEditorWindowTest, TheMetersMoveWhileTheGroovePlaysAndAClipLampIsClearedByAClick)
{
    // The main volume all the way up: the groove clips, and the lamps light.
    // After the stop nothing clips any more; the lamps stay lit until clicked.
    const auto run = Gui ({ "--seconds", "8" }, { "0 control 2 1.0", "1s screenshot still.png", "1.2s play",
                                                  "3s screenshot playing.png", "4.5s stop", "5.5s screenshot stopped.png",
                                                  "6s click " + std::to_string (clipLampX) + " " + std::to_string (clipLampY),
                                                  "7s screenshot cleared.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto still = Picture ("still.png"), playing = Picture ("playing.png"), stopped = Picture ("stopped.png"),
               cleared = Picture ("cleared.png");
    EXPECT_EQ (Lit (still, meters), 0) << "silence shows no level";
    EXPECT_GT (Lit (playing, meters), 300) << "the meters light up while the groove plays";
    EXPECT_LT (Lit (stopped, meters), Lit (playing, meters)) << "and fall back once it stops";
    const auto lampLit = [] (const RgbImage& image, int y) {
        const auto p = image.At (clipLampX, y);
        return p.red > 150 && p.red > p.green + 60; // the lamps are red
    };
    for (const int y : clipLampYs)
    {
        SCOPED_TRACE (y);
        EXPECT_FALSE (lampLit (still, y));
        EXPECT_TRUE (lampLit (playing, y)) << "the lamps light on the clip";
        EXPECT_TRUE (lampLit (stopped, y)) << "a lit lamp stays lit after the clip";
        EXPECT_EQ (cleared.At (clipLampX, y), cleared.At (besideLampX, y)) << "a click puts the lamps out";
    }
}

TEST_F (VexelEditorWindowTest, AModelWrittenWhileTheEditorIsOpenResizesItInPlace)
{
    // The same window throughout: the editor follows the model as it is written.
    const auto run = Gui ({ "--seconds", "4" }, { "0.5s screenshot full.png", "1s parameter 4480 1", "2s screenshot small.png",
                                                  "2.5s parameter 4480 0", "3.5s screenshot back.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Lines ("gui slot=1 window=").size(), 1u) << "the editor is never reopened";
    const struct
    {
        const char* shot;
        int height;
    } shots[] = { { "full.png", 710 }, { "small.png", 604 }, { "back.png", 710 } };
    for (const auto& s : shots)
    {
        SCOPED_TRACE (s.shot);
        const auto picture = Picture (s.shot);
        EXPECT_EQ (picture.width, 920);
        EXPECT_EQ (picture.height, s.height);
        EXPECT_GT (Light (picture, { 0, s.height - 40, 920, 40 }), 0) << "the content reaches the window's bottom";
    }
}

TEST_F (VexelEditorWindowTest, TheTapLampFlashesOnTheBeatsOnlyWhileTheClockIsSent)
{
    // The project plays at its own 96 BPM: a beat every 625 ms, each lighting
    // the lamp for 200 ms. Pictures every 100 ms catch some beats lit and
    // some gaps dark; with the clock not sent (modes 0 and 1) none is lit.
    const auto lampLit = [] (const RgbImage& image) {
        const auto p = image.At (clockOutLampX, clockOutLampY);
        return p.red > 100 && p.green > 100 && p.blue + 60 < p.green; // yellow
    };
    constexpr int shots = 16;
    const struct
    {
        int clockMode;
        bool flashes;
    } modes[] = { { 2, true }, { 0, false }, { 1, false } };
    for (const auto& m : modes)
    {
        SCOPED_TRACE (m.clockMode);
        std::vector<std::string> at = { "0 parameter 3831 " + std::to_string (m.clockMode), "0.3s screenshot still.png", "0.5s play" };
        for (int i = 0; i < shots; ++i)
            at.push_back (std::to_string (1.0 + 0.1 * i) + "s screenshot tap" + std::to_string (i) + ".png");
        const auto run = Gui ({ "--seconds", "3" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (run.Line ("parameter slot=1 id=3831"), "parameter slot=1 id=3831 value=" + std::to_string (m.clockMode) + " result=1");
        EXPECT_FALSE (lampLit (Picture ("still.png"))) << "stopped, no beat lights it";
        int lit = 0;
        for (int i = 0; i < shots; ++i)
            lit += lampLit (Picture ("tap" + std::to_string (i) + ".png")) ? 1 : 0;
        if (m.flashes)
        {
            EXPECT_GE (lit, 2) << "the beats light the lamp";
            EXPECT_LE (lit, shots - 4) << "and it goes out between them";
        }
        else
            EXPECT_EQ (lit, 0);
    }
}

TEST_F (VexelEditorWindowTest, TheRenderProgressShowsABarAsLongAsItsShare)
{
    // The render popup's bar starts at one place and grows with the progress:
    // a half is twice a quarter. Measured against the bar of no progress (one pixel).
    const auto run = Gui ({ "--seconds", "3" }, { "0.5s parameter 3823 0", "1s screenshot none.png", "1.2s parameter 3823 0.25",
                                                  "1.6s screenshot quarter.png", "1.8s parameter 3823 0.5", "2.2s screenshot half.png",
                                                  "2.4s parameter 3823 1", "2.8s screenshot done.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto none = Picture ("none.png"), quarter = Picture ("quarter.png"), half = Picture ("half.png"), done = Picture ("done.png");
    // The bar is 30 pixels high from the editor's middle.
    constexpr int barY = 710 / 2 + 15;
    const auto barExtent = [&] (const RgbImage& shown, int& first, int& last) {
        first = -1;
        last = -1;
        for (int x = 0; x < 920; ++x)
            if (! (shown.At (x, barY) == none.At (x, barY)))
            {
                if (first < 0)
                    first = x;
                last = x;
            }
    };
    int quarterFirst = 0, quarterLast = 0, halfFirst = 0, halfLast = 0, doneFirst = 0, doneLast = 0;
    barExtent (quarter, quarterFirst, quarterLast);
    barExtent (half, halfFirst, halfLast);
    ASSERT_GT (quarterFirst, 0) << "a quarter shows more bar than none";
    EXPECT_EQ (halfFirst, quarterFirst) << "the bar grows from its start";
    const int quarterWidth = quarterLast - quarterFirst + 2, halfWidth = halfLast - halfFirst + 2; // + the pixel of none
    EXPECT_GT (quarterWidth, 40);
    EXPECT_NEAR (halfWidth, 2 * quarterWidth, 2) << quarterWidth << " for a quarter, " << halfWidth << " for a half";
    // Finished, the popup is gone: the editor shows under it again, unlike at no progress.
    barExtent (done, doneFirst, doneLast);
    EXPECT_LT (doneFirst, halfFirst) << "the popup's shade is off the whole editor";
}

TEST_F (VexelEditorWindowTest, ASkinWrittenWhileTheEditorIsOpenRedrawsItsFramesInPlace)
{
    // The controller panel's frame and plates are the skin's pictures: written
    // from the host, the open editor takes the new skin at once, and a skin
    // written back shows its picture again. Measured left of the connect box,
    // once the box (and its shade over the editor) is gone.
    const auto run = Gui ({ "--seconds", "7" }, { "1s parameter 3029 2", "2.5s parameter 3029 0", "3.5s screenshot first.png",
                                                  "3.7s parameter 3029 2", "4.7s screenshot second.png", "4.9s parameter 3029 0",
                                                  "5.9s screenshot back.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const Area frames { 0, 40, 300, 640 };
    const auto first = Picture ("first.png"), second = Picture ("second.png"), back = Picture ("back.png");
    EXPECT_GT (Changed (first, second, frames), 20000) << "another skin, other pictures";
    // The live pad's surface fades its idle dot in cycles of its own: left out.
    const Area livePad { 96, 213, 129, 76 };
    EXPECT_EQ (Changed (first, back, frames) - Changed (first, back, livePad), 0) << "the first skin again";
}

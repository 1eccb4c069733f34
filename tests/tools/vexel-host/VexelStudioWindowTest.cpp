// The upper screen's top panel and studio page in vexel-host --gui's window on
// an X server of the test's own: the page keys switch pages, the studio's
// layout keys lay the drum strips out, and a strip's select key selects its
// drum for the edit view, measured from screenshots.

#include "EditorWindowFixture.h"

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using platform::PngFile;
using platform::RgbImage;
using vexel_test::HostRun;

/** The toolbar's third screen key, which slides the content to the upper screen. */
const std::string showUpperScreen = "0.5s click 480 15";
/** Where the studio page lies in the window once the upper screen shows. */
constexpr int studioX = 77, studioY = 244;
/** The top panel's keys (VXDTopPanel::KeyPosition, 72 pixels apart): their middles and the lamps above. */
constexpr int keyY = 643, lampY = 633;
constexpr int pageKeyX[] = { 105, 177, 249 };   // studio, mixer, library
constexpr int layoutKeyX[] = { 650, 722, 794 }; // 1-8, 9-16, all

// StudioLayout's strips: 179 wide, 80 high 89 apart (35 high 44 apart in the
// compact layout), from 26 down and 5 in; rows next to the middle a pixel lower.
constexpr int stripLeft = 5, firstStripTop = 26, stripWidth = 179;
/** The right column, from the page's right edge (748 wide). */
constexpr int rightColumnX = 748 - 190;

int RowTop (int row, int rows, int pitch)
{
    return firstStripTop + row * pitch + std::clamp (row - 1, 0, rows - 2);
}

/** A strip's dark blue plate. */
bool IsPlate (RgbImage::Pixel p)
{
    return p.blue > p.red + 25 && p.blue > 40 && p.red + p.green + p.blue < 300;
}

bool IsDark (RgbImage::Pixel p) { return p.red + p.green + p.blue < 30; }

/** A lamp or a key that is on: warm and bright. */
bool IsLit (RgbImage::Pixel p) { return p.red > 200 && p.red > p.blue + 40; }

class VexelStudioWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    /** vexel-host --gui on the plug-in with the upper screen shown, a script line per `at`. */
    HostRun Gui (std::vector<std::string> args, std::vector<std::string> at)
    {
        at.insert (at.begin(), showUpperScreen);
        args.push_back ("--quiet-controls");
        return GuiRun (std::move (args), at);
    }

};
} // namespace

TEST_F (VexelStudioWindowTest, ThePageKeysSwitchBetweenTheStudioTheMixerAndTheLibrary)
{
    // Each key lights alone and shows its page: the studio's drum strips, the
    // mixer's channel strips, the library screen, and the studio again.
    const struct
    {
        int key;
        const char* shot;
    } pages[] = { { 1, "mixer.png" }, { 2, "library.png" }, { 0, "studio.png" } };
    std::vector<std::string> at = { "2s screenshot first.png" };
    double time = 2.5;
    for (const auto& p : pages)
    {
        at.push_back (std::to_string (time) + "s click " + std::to_string (pageKeyX[p.key]) + " " + std::to_string (keyY));
        at.push_back (std::to_string (time + 1.0) + "s screenshot " + p.shot);
        time += 1.5;
    }
    const auto run = Gui ({ "--seconds", std::to_string (time) }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const int plateX = studioX + stripLeft + 8, plateY = studioY + firstStripTop + 70; // below the icon
    const struct
    {
        const char* shot;
        int key;
    } shown[] = { { "first.png", 0 }, { "mixer.png", 1 }, { "library.png", 2 }, { "studio.png", 0 } };
    for (const auto& s : shown)
    {
        SCOPED_TRACE (s.shot);
        const auto picture = Picture (s.shot);
        ASSERT_EQ (picture.width, 920);
        for (int key = 0; key < 3; ++key)
        {
            const auto lamp = picture.At (pageKeyX[key], lampY);
            EXPECT_EQ (IsLit (lamp), key == s.key) << "page key " << key << ": " << (int) lamp.red << "," << (int) lamp.green << "," << (int) lamp.blue;
        }
        // The library screen's glass lies where the first strip's plate would be.
        if (s.key != 2)
            EXPECT_EQ (IsPlate (picture.At (plateX, plateY)), s.key == 0) << "the first drum strip";
        const auto middle = picture.At (450, 450);
        if (s.key == 1)
        {
            EXPECT_GT (middle.red + middle.green + middle.blue, 450) << "a mixer strip's grey";
        }
        if (s.key == 2)
        {
            // The library screen: the blue glass of its lower half over the
            // lists (its upper half, the cover flow, is the library's own checks').
            const auto glass = picture.At (450, 450);
            EXPECT_TRUE (! IsDark (glass) && glass.blue > glass.red + 25) << "the library's lower half";
        }
        // The studio's layout keys show on the studio page only.
        EXPECT_EQ (! IsDark (picture.At (layoutKeyX[2], keyY)), s.key == 0);
    }
}

TEST_F (VexelStudioWindowTest, TheLayoutKeysLayTheStripsOutInTheirColumns)
{
    // Drums 1-8 beside the edit view (four in each outer column), 9-16 in the
    // same places, then all sixteen compact (eight in each): a plate at each
    // strip's place, the page's black between two strips, and the halves'
    // names differ.
    const auto run = Gui ({ "--seconds", "6" }, { "2s screenshot lower.png", "2.5s click " + std::to_string (layoutKeyX[1]) + " " + std::to_string (keyY),
                                                  "3.5s screenshot upper.png",
                                                  "4s click " + std::to_string (layoutKeyX[2]) + " " + std::to_string (keyY),
                                                  "5s screenshot all.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const struct
    {
        const char* shot;
        int lit, rows, pitch, height;
    } layouts[] = { { "lower.png", 0, 4, 89, 80 }, { "upper.png", 1, 4, 89, 80 }, { "all.png", 2, 8, 44, 35 } };
    for (const auto& l : layouts)
    {
        SCOPED_TRACE (l.shot);
        const auto picture = Picture (l.shot);
        ASSERT_EQ (picture.width, 920);
        for (int key = 0; key < 3; ++key)
            EXPECT_EQ (IsLit (picture.At (layoutKeyX[key], lampY)), key == l.lit) << "layout key " << key;
        for (const int columnX : { 0, rightColumnX })
            for (int row = 0; row < l.rows; ++row)
            {
                SCOPED_TRACE (columnX * 100 + row);
                const int x = studioX + columnX + stripLeft + 8, top = studioY + RowTop (row, l.rows, l.pitch);
                EXPECT_TRUE (IsPlate (picture.At (x, top + l.height - 10))) << "the strip's plate";
                EXPECT_TRUE (IsDark (picture.At (x, top + l.height + 4))) << "the gap below it";
            }
        // Nothing of a strip beyond the last row.
        EXPECT_FALSE (IsPlate (picture.At (studioX + stripLeft + 8, studioY + RowTop (l.rows - 1, l.rows, l.pitch) + l.pitch + l.height / 2)));
    }
    // The names (the strips' upper halves) differ between drums 1-8 and 9-16.
    const auto lower = Picture ("lower.png"), upper = Picture ("upper.png");
    int changed = 0;
    for (int y = studioY + firstStripTop; y < studioY + firstStripTop + 30; ++y)
        for (int x = studioX + stripLeft; x < studioX + stripLeft + stripWidth; ++x)
            changed += lower.At (x, y) == upper.At (x, y) ? 0 : 1;
    EXPECT_GT (changed, 100);
}

TEST_F (VexelStudioWindowTest, AStripsSelectKeySelectsItsDrumAndTheEditViewFollows)
{
    // The third strip's select key: it lights and the first strip's goes
    // out, and the edit view beside the strips shows the third drum (its
    // name and picture change). Its key again: the drum stays selected.
    const int selectX = studioX + stripLeft + stripWidth - 21 + 5;
    const int row0 = studioY + RowTop (0, 4, 89), row2 = studioY + RowTop (2, 4, 89);
    const auto run = Gui ({ "--seconds", "4" }, { "1.5s screenshot before.png",
                                                  "2s click " + std::to_string (selectX) + " " + std::to_string (row2 + 14 + 8),
                                                  "3s screenshot select.png" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // The select key lies at the strip's top right, 16 pixels square.
    const auto litInKey = [] (const RgbImage& picture, int top) {
        int lit = 0;
        for (int y = top + 14; y < top + 30; ++y)
            for (int x = studioX + stripLeft + stripWidth - 21; x < studioX + stripLeft + stripWidth - 5; ++x)
                lit += IsLit (picture.At (x, y)) ? 1 : 0;
        return lit;
    };
    const auto before = Picture ("before.png"), select = Picture ("select.png");
    EXPECT_GT (litInKey (before, row0), 40) << "the start project's first drum is selected";
    EXPECT_EQ (litInKey (before, row2), 0);
    EXPECT_GT (litInKey (select, row2), 40) << "the select key selected its drum";
    EXPECT_EQ (litInKey (select, row0), 0);
    // The edit view's name line and drum picture (between the columns).
    int changed = 0;
    for (int y = studioY + 8; y < studioY + 150; ++y)
        for (int x = studioX + 200; x < studioX + 540; ++x)
            changed += before.At (x, y) == select.At (x, y) ? 0 : 1;
    EXPECT_GT (changed, 500) << "the edit view shows the third drum";
}

TEST_F (VexelStudioWindowTest, ADrumsIconPressedPlaysItsDrum)
{
    // The icons of the second and the fourth strip (a little left of and above
    // their middles, on the drawn part of the picture), pressed with the
    // transport stopped: each press is heard, and nothing before the first.
    // The press is held while the mouse moves a few pixels, as a hand's click
    // lasts some blocks; a press let go within one block is cut by its own
    // release before it sounds.
    constexpr double rate = 44100.0;
    const int iconX = studioX + stripLeft + 13;
    const auto press = [&] (const char* at, int y) {
        std::string line = std::string (at) + " drag " + std::to_string (iconX) + " " + std::to_string (y) + " " + std::to_string (iconX)
                           + " " + std::to_string (y + 8) + " via";
        for (int step = 1; step < 8; ++step)
            line += " " + std::to_string (iconX) + " " + std::to_string (y + step);
        return line;
    };
    const int secondIconY = studioY + RowTop (1, 4, 89) + 45, fourthIconY = studioY + RowTop (3, 4, 89) + 45;
    // Short host blocks, so that the press and its release, moves apart, fall in blocks of their own.
    const auto run = Gui ({ "--seconds", "5", "--block-size", "64", "--output-dir", "out" },
                          { press ("3s", secondIconY), press ("4s", fourthIconY) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (4.8 * rate));
    const auto peak = [&] (double from, double to) { return played.getMagnitude (0, (int) (from * rate), (int) ((to - from) * rate)); };
    EXPECT_LT (peak (1.5, 2.5), 1.0e-4f) << "silence before the first press";
    EXPECT_GT (peak (2.5, 3.8), 0.03f) << "the second drum is heard";
    EXPECT_GT (peak (3.9, 4.8), 0.03f) << "the fourth drum is heard";
}

TEST_F (VexelStudioWindowTest, ADrumsIconClickedPlaysItsDrumAndSelectsItsTrack)
{
    // The third strip's icon held a little (its pointer moving less than a
    // drag's threshold, so it stays a click): heard, and once let go the
    // selected drum, read back from the plug-in, is the third; the fourth's
    // the same.
    constexpr double rate = 44100.0;
    const int iconX = studioX + stripLeft + 13;
    const auto press = [&] (double at, int y) {
        std::string line = std::to_string (at) + "s drag " + std::to_string (iconX) + " " + std::to_string (y) + " " + std::to_string (iconX)
                           + " " + std::to_string (y + 3) + " via";
        for (int step = 0; step < 6; ++step)
            line += " " + std::to_string (iconX + step % 2) + " " + std::to_string (y + step / 2);
        return line;
    };
    const int thirdIconY = studioY + RowTop (2, 4, 89) + 45, fourthIconY = studioY + RowTop (3, 4, 89) + 45;
    const auto run = Gui ({ "--seconds", "5", "--block-size", "64", "--output-dir", "out" },
                          { "2s parameter-value 3116", press (2.5, thirdIconY), "3.5s parameter-value 3116", press (4.0, fourthIconY),
                            "4.8s parameter-value 3116" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto values = run.Lines ("parameter-value slot=1 id=3116 ");
    ASSERT_EQ (values.size(), 3u) << run.out;
    const auto drum = [] (const std::string& line) { return (int) std::lround (std::atof (line.substr (line.find ("value=") + 6).c_str()) * 15.0); };
    EXPECT_EQ (drum (values[0]), 0) << "the start project's first drum";
    EXPECT_EQ (drum (values[1]), 2) << values[1];
    EXPECT_EQ (drum (values[2]), 3) << values[2];
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (4.8 * rate));
    const auto peak = [&] (double from, double to) { return played.getMagnitude (0, (int) (from * rate), (int) ((to - from) * rate)); };
    EXPECT_LT (peak (1.5, 2.4), 1.0e-4f) << "silence before the first press";
    EXPECT_GT (peak (2.4, 3.9), 0.03f) << "the third drum is heard";
    EXPECT_GT (peak (3.95, 4.9), 0.03f) << "the fourth drum is heard";
}

TEST_F (VexelStudioWindowTest, AStripsPanAndVolumeDraggedAreHeardInTheOutputsChannels)
{
    // The first drum played by its pad with the first strip's knobs as the
    // project has them, after its pan knob is dragged down (to the left) and
    // after its volume knob is dragged down: centred, then the left channel
    // far louder than the right, then both far quieter.
    constexpr double rate = 44100.0;
    const int panX = studioX + stripLeft + 76, volumeX = studioX + stripLeft + 121, knobY = studioY + firstStripTop + 52;
    const auto drag = [] (double at, int x, int y) {
        return std::to_string (at) + "s drag " + std::to_string (x) + " " + std::to_string (y) + " " + std::to_string (x) + " "
               + std::to_string (y + 100);
    };
    const auto run = Gui ({ "--seconds", "7", "--output-dir", "out" },
                          { "2s pad 1 127", "2.3s pad 1 0", drag (3.0, panX, knobY), "4s pad 1 127", "4.3s pad 1 0", drag (5.0, volumeX, knobY),
                            "6s pad 1 127", "6.3s pad 1 0" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (6.9 * rate));
    const auto rms = [&] (int channel, double from) { return played.getRMSLevel (channel, (int) (from * rate), (int) (0.8 * rate)); };
    const float left0 = rms (0, 2.0), right0 = rms (1, 2.0), left1 = rms (0, 4.0), right1 = rms (1, 4.0), left2 = rms (0, 6.0),
                right2 = rms (1, 6.0);
    ASSERT_GT (left0, 0.05f) << "the drum is heard";
    EXPECT_NEAR (left0 / right0, 1.0f, 0.1f) << "the project's drum sounds in the middle";
    EXPECT_GT (left1, 4.0f * right1) << "panned left: " << left1 << " " << right1;
    EXPECT_LT (left2, 0.25f * left1) << "the volume dragged down: " << left2 << " after " << left1;
    EXPECT_GT (left2, 4.0f * right2) << "still panned left";
}

TEST_F (VexelStudioWindowTest, EachFactoryProjectShowsItsSixteenDrumStripsWithTheirNamesAndIcons)
{
    // Each factory project loaded as a user's load does, its drums 1-8 and
    // 9-16 laid out in turn: every strip's plate, its icon's picture and its
    // name's letters where they belong, and the names are the project's own.
    const char* projects[] = { "Analog Heat", "Hand Drums", "Neon Circuit", "Tape Samples" };
    std::vector<std::string> at;
    double time = 1.5;
    for (int p = 0; p < 4; ++p)
    {
        at.push_back (std::to_string (time) + "s load-project " + projects[p]);
        at.push_back (std::to_string (time + 1.5) + "s screenshot lower" + std::to_string (p) + ".png");
        at.push_back (std::to_string (time + 1.7) + "s click " + std::to_string (layoutKeyX[1]) + " " + std::to_string (keyY));
        at.push_back (std::to_string (time + 2.5) + "s screenshot upper" + std::to_string (p) + ".png");
        at.push_back (std::to_string (time + 2.7) + "s click " + std::to_string (layoutKeyX[0]) + " " + std::to_string (keyY));
        time += 3.2;
    }
    const auto run = Gui ({ "--seconds", std::to_string (time) }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.Lines ("load-project slot=1 ").size(), 4u) << run.out;
    for (const auto& line : run.Lines ("load-project slot=1 "))
        EXPECT_NE (line.find ("result=1"), std::string::npos) << line;

    const auto count = [] (const RgbImage& picture, int left, int top, int width, int height, auto&& test) {
        int n = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                n += test (picture.At (x, y)) ? 1 : 0;
        return n;
    };
    const auto bright = [] (RgbImage::Pixel p) { return p.red + p.green + p.blue > 330; };
    // The name's letters, light blue on the dark blue plate (about 26, 40, 70).
    const auto letter = [] (RgbImage::Pixel p) { return p.blue > 120 && p.red > 50; };
    std::vector<RgbImage> shots;
    for (int p = 0; p < 4; ++p)
        for (const char* half : { "lower", "upper" })
        {
            SCOPED_TRACE (std::string (projects[p]) + " " + half);
            shots.push_back (Picture (half + std::to_string (p) + ".png"));
            const RgbImage& picture = shots.back();
            ASSERT_EQ (picture.width, 920);
            for (int strip = 0; strip < 8; ++strip)
            {
                SCOPED_TRACE (strip);
                const int left = studioX + (strip < 4 ? 0 : rightColumnX) + stripLeft, top = studioY + RowTop (strip % 4, 4, 89);
                EXPECT_TRUE (IsPlate (picture.At (left + 8, top + 70))) << "the strip's plate";
                EXPECT_GT (count (picture, left + 7, top + 36, 32, 32, bright), 30) << "the icon's picture";
                EXPECT_GT (count (picture, left + 20, top + 13, 130, 16, letter), 15) << "the name's letters";
            }
        }
    // Another project's names: its strips' name lines differ from the start project's.
    for (int p = 1; p < 4; ++p)
        for (int half = 0; half < 2; ++half)
        {
            const RgbImage &first = shots[(size_t) half], &other = shots[(size_t) (2 * p + half)];
            int changed = 0;
            for (int strip = 0; strip < 8; ++strip)
            {
                const int left = studioX + (strip < 4 ? 0 : rightColumnX) + stripLeft, top = studioY + RowTop (strip % 4, 4, 89);
                for (int y = top + 13; y < top + 29; ++y)
                    for (int x = left + 20; x < left + 150; ++x)
                        changed += first.At (x, y) == other.At (x, y) ? 0 : 1;
            }
            EXPECT_GT (changed, 400) << projects[p] << " half " << half;
        }
}

TEST_F (VexelStudioWindowTest, TheTechnoBoxChosenFromThePagesMenuShowsItsPadsWhereAClickPlaysThem)
{
    // The first drum's select key let go (the page without the edit view),
    // the page's menu answered "Techno Box" as a user picks it, then the face
    // of pad 6 pressed: all sixteen pad faces lie on their places, and the
    // press is heard.
    constexpr double rate = 44100.0;
    const auto padMiddle = [] (int pad) {
        return std::pair { studioX + stripLeft + 93 * (pad / 4 + 2) + 43, studioY + firstStripTop + (pad % 4) * 89 + 40 };
    };
    const int selectX = studioX + stripLeft + stripWidth - 21 + 8, selectY = studioY + RowTop (0, 4, 89) + 14 + 8;
    const auto [x, y] = padMiddle (5);
    std::string press = "4s drag " + std::to_string (x) + " " + std::to_string (y) + " " + std::to_string (x + 1) + " " + std::to_string (y + 2)
                        + " via";
    for (int step = 0; step < 6; ++step)
        press += " " + std::to_string (x + step % 2) + " " + std::to_string (y + step / 3);
    const auto run = Gui ({ "--seconds", "5", "--block-size", "64", "--output-dir", "out" },
                          { "2s click " + std::to_string (selectX) + " " + std::to_string (selectY), "2.5s menu-answer Techno Box",
                            "2.8s click " + std::to_string (x) + " " + std::to_string (studioY + 60) + " right", "3.5s screenshot pads.png",
                            press });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NE (run.err.find ("menu answered \"Techno Box\": item 5"), std::string::npos) << run.err;

    const auto picture = Picture ("pads.png");
    const auto level = [&] (int px, int py) {
        const auto p = picture.At (px, py);
        return p.red + p.green + p.blue;
    };
    for (int pad = 0; pad < 16; ++pad)
    {
        SCOPED_TRACE (pad);
        const auto [px, py] = padMiddle (pad);
        EXPECT_GT (level (px, py), 100) << "the pad's face";
        if (pad % 4 != 3)
            EXPECT_LT (level (px, py + 42), 40) << "the gap below it";
    }
    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (4.8 * rate));
    const auto peak = [&] (double from, double to) { return played.getMagnitude (0, (int) (from * rate), (int) ((to - from) * rate)); };
    EXPECT_LT (peak (3.0, 3.9), 1.0e-4f) << "silence before the press";
    EXPECT_GT (peak (3.95, 4.9), 0.03f) << "the pad's drum is heard";
}

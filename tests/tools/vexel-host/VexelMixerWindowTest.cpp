// The mixer page of the top panel in vexel-host --gui's window on an X server
// of the test's own: its meters follow the playing project, and a channel's
// fader dragged down is heard.

#include "EditorWindowFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

namespace
{
using platform::RgbImage;
using vexel_test::HostRun;

constexpr double rate = 44100.0;
/** The toolbar's key that slides the content to the upper screen, then the top panel's MIXER key. */
const std::string showUpperScreen = "0.5s click 480 15";
const std::string showMixer = "2s click 177 643";
/** Where the mixer view lies in the window once its page shows. */
constexpr int mixerX = 77, mixerY = 246;
// MixerLayout: strips 38 apart from 5 in, 35 wide; in a strip the meters
// from 2 (4 wide, 115 high from 241) and the fader's slot from 236.
constexpr int firstStripX = 5, stripPitch = 38;
constexpr int meterTop = 241, meterHeight = 115;
/** Strip 1's fader cap where the start project leaves it, and the foot of its slot. */
constexpr int faderX = mixerX + firstStripX + 23, faderCapY = 528, faderFootY = mixerY + 236 + 128;

bool IsLitMeter (RgbImage::Pixel p) { return p.green > 120 && p.green > p.blue + 40; }

class VexelMixerWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    HostRun Gui (std::vector<std::string> args, std::vector<std::string> at)
    {
        at.insert (at.begin(), { showUpperScreen, showMixer });
        args.push_back ("--quiet-controls");
        return GuiRun (std::move (args), at);
    }

    /** The lit pixels of the first four tracks' meters. */
    int LitMeterPixels (const RgbImage& picture)
    {
        int lit = 0;
        for (int strip = 0; strip < 4; ++strip)
            for (int y = mixerY + meterTop; y < mixerY + meterTop + meterHeight; ++y)
                for (int x = 2; x < 13; ++x)
                    lit += IsLitMeter (picture.At (mixerX + firstStripX + stripPitch * strip + x, y)) ? 1 : 0;
        return lit;
    }
};
} // namespace

TEST_F (VexelMixerWindowTest, TheMetersFollowThePlayingProjectAndTheKickFaderDraggedDownIsHeard)
{
    // "Analog Heat" plays from 2.5 s; at 5 s the kick's fader (track 1) is
    // dragged to the foot of its slot: the low band, the kick's, falls.
    const auto run = Gui ({ "--seconds", "9", "--output-dir", "out" },
                          { "2.3s screenshot stopped.png", "2.5s play", "4s screenshot playing.png",
                            "5s drag " + std::to_string (faderX) + " " + std::to_string (faderCapY) + " " + std::to_string (faderX) + " "
                                + std::to_string (faderFootY) });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    EXPECT_EQ (LitMeterPixels (Picture ("stopped.png")), 0) << "dark before the play";
    EXPECT_GT (LitMeterPixels (Picture ("playing.png")), 40) << "lit while the groove plays";

    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (8.8 * rate));
    const auto lowBand = [&] (double from, double to) {
        const int a = (int) (from * rate), b = (int) (to * rate);
        const double rms = played.getRMSLevel (0, a, b - a);
        return rms * rms * (1.0 - vexel_test::EnergyShareAbove (played, 150.0, a, b, rate));
    };
    const double before = lowBand (2.6, 4.9), after = lowBand (6.0, 8.5);
    EXPECT_GT (before, 0.0);
    EXPECT_LT (after, 0.25 * before) << "the low band falls by more than 6 dB without the kick: " << before << " -> " << after;
}

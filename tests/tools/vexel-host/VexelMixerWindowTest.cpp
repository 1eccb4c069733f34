// The mixer page of the top panel in vexel-host --gui's window on an X server
// of the test's own: its meters follow the playing project, and a channel's
// fader dragged down is heard.

#include "EditorWindowFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    HostRun Gui (std::vector<std::string> args, const std::vector<std::string>& at)
    {
        std::vector<std::string> script { showUpperScreen, showMixer };
        for (const auto& line : at)
            script.push_back (line);
        return GuiRun (std::move (args), script);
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
    const auto run = Gui ({ "--seconds", "9", "--output-dir", "out", "--quiet-controls" },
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

namespace
{
/** The times of the echoes of one hit at `hit`: peaks of the 10 ms envelope
    that rise half again over the window before and stand above -50 dBFS,
    after the hit's own first 50 ms. */
std::vector<double> EchoTimes (const juce::AudioBuffer<float>& played, double hit, double until)
{
    constexpr int hop = 441;
    std::vector<float> envelope;
    for (int k = (int) (hit * rate); k + hop <= std::min (played.getNumSamples(), (int) (until * rate)); k += hop)
        envelope.push_back (played.getMagnitude (0, k, hop));
    std::vector<double> times;
    for (size_t j = 5; j + 1 < envelope.size(); ++j)
        if (envelope[j] > 1.5f * envelope[j - 1] && envelope[j] >= envelope[j + 1] && envelope[j] > 0.003f)
            times.push_back (hit + (double) j * hop / rate);
    return times;
}

/** The median gap between successive echoes. */
double EchoSpacing (const std::vector<double>& times)
{
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back (times[i] - times[i - 1]);
    if (gaps.empty())
        return 0.0;
    std::sort (gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
}
} // namespace

TEST_F (VexelMixerWindowTest, TheDelaysTimeKnobTurnedInItsEffectWindowSpacesItsEchoesFurther)
{
    // Return 2's Delay button opens the effect window over the strips; the
    // kick's second send turned up feeds the delay; a hit, then the delay's
    // TIME L (linked to the right) turned up and another hit.
    constexpr int delayButtonX = 754, delayButtonY = 428;          // return 2's effect button
    constexpr int sendX = mixerX + firstStripX + 16, sendY = 344;  // strip 1's second send knob
    constexpr int timeX = 540, timeY = 549;                         // the delay panel's TIME L
    const auto run = Gui ({ "--seconds", "9.5", "--output-dir", "out", "--quiet-controls" },
                          { "2.5s click " + std::to_string (delayButtonX) + " " + std::to_string (delayButtonY),
                            "3s drag " + std::to_string (sendX) + " " + std::to_string (sendY) + " " + std::to_string (sendX) + " "
                                + std::to_string (sendY - 100),
                            "3.5s pad 1 127", "5.9s screenshot window.png",
                            "6s drag " + std::to_string (timeX) + " " + std::to_string (timeY) + " " + std::to_string (timeX) + " "
                                + std::to_string (timeY - 60),
                            "6.5s pad 1 127" });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // The window has slid in over the strips' lower half: the mixer's strips show no fader there.
    const auto window = Picture ("window.png");
    EXPECT_FALSE (IsLitMeter (window.At (mixerX + firstStripX + 4, mixerY + meterTop + 60)));

    const auto played = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (played.getNumSamples(), (int) (9.3 * rate));
    const auto first = EchoTimes (played, 3.4, 6.1), second = EchoTimes (played, 6.4, 9.4);
    ASSERT_GE (first.size(), 3u) << "the send feeds the delay: echoes follow the first hit";
    ASSERT_GE (second.size(), 2u) << "and the second";
    const double before = EchoSpacing (first), after = EchoSpacing (second);
    EXPECT_GT (before, 0.02);
    EXPECT_GT (after, 2.0 * before) << "the echoes " << before << " s apart before the knob, " << after << " s after";
}

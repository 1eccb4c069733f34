// vexel-host on the plug-in with a sample track: a kit track streams a WAV
// file made here through the stream server and plays it at its own pitch,
// whether the engine runs at the file's rate or at another.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;
using vexel_test::Quote;
namespace fs = std::filesystem;

constexpr double toneFrequency = 441.0;
constexpr int fileRate = 44100;

class VexelSampleTrackTest : public vexel_test::RtasHostFixture
{
protected:
    /** The tone alone: the default project, whose master passes it unchanged. */
    void SetUp() override
    {
        RtasHostFixture::SetUp();
        StartWithTheDefaultProject (folder);
    }

    /** A 16-bit mono WAV of a sine at half scale, written byte by byte. */
    void WriteTone (const std::string& name, double seconds)
    {
        const int frames = (int) (fileRate * seconds);
        std::string bytes;
        auto u32 = [&] (uint32_t v) { for (int i = 0; i < 4; ++i) bytes += (char) (v >> (8 * i)); };
        auto u16 = [&] (uint32_t v) { for (int i = 0; i < 2; ++i) bytes += (char) (v >> (8 * i)); };
        bytes += "RIFF";
        u32 (36 + (uint32_t) frames * 2);
        bytes += "WAVEfmt ";
        u32 (16);
        u16 (1);
        u16 (1);
        u32 (fileRate);
        u32 (fileRate * 2);
        u16 (2);
        u16 (16);
        bytes += "data";
        u32 ((uint32_t) frames * 2);
        for (int i = 0; i < frames; ++i)
            u16 ((uint16_t) (int16_t) std::lround (16384.0 * std::sin (2.0 * std::numbers::pi * toneFrequency * i / fileRate)));
        fs::create_directories (folder / "samples");
        Write ("samples/" + name, bytes);
    }

    /** The sample-track plug-in rendered at `rate` with track 1's pad hit after the project is sent. */
    HostRun Render (int rate, double seconds = 1.5)
    {
        std::string command = "env VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string())
                            + " VEXEL_TEST_SAMPLE_FILE=" + Quote ((folder / "samples/tone.wav").string())
                            + " VEXEL_TEST_SAMPLE_TRACK=1 " + Quote (VEXEL_HOST_PATH);
        for (const std::string& arg : { std::string ("--settle"), std::string ("4000"), std::string ("--sample-rate"),
                                        std::to_string (rate), std::string ("--block-size"), std::string ("512"),
                                        std::string ("--seconds"), std::to_string (seconds), std::string ("--output-dir"),
                                        std::string ("out"), std::string ("--at"), std::string ("30 pad 1 127") })
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (VEXEL_SAMPLE_TRACK_PLUGIN_PATH));
    }

    /** The tone's frequency from its rising zero crossings over `seconds` from `from`. */
    static double Frequency (const juce::AudioBuffer<float>& b, int channel, int from, int count)
    {
        int first = -1, last = -1, crossings = 0;
        for (int i = std::max (from, 1); i < std::min (from + count, b.getNumSamples()); ++i)
            if (b.getSample (channel, i - 1) < 0.0f && b.getSample (channel, i) >= 0.0f)
            {
                if (first < 0)
                    first = i;
                last = i;
                ++crossings;
            }
        return crossings > 1 ? (crossings - 1) / ((last - first) / 1.0) : 0.0;
    }

    static int FirstSound (const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (std::fabs (b.getSample (0, i)) > 1e-3f)
                return i;
        return -1;
    }
};
} // namespace

TEST_F (VexelSampleTrackTest, AKitTrackPlaysAGeneratedWavAtItsPitchAtEveryEngineRate)
{
    WriteTone ("tone.wav", 2.0);
    for (const int rate : { 44100, 48000, 22050, 32000, 192000 })
    {
        SCOPED_TRACE (rate);
        const HostRun run = Render (rate);
        ASSERT_EQ (run.exitCode, 0) << run.out << run.err;
        ASSERT_FALSE (run.Line ("settled").empty()) << run.out;

        const auto main = ReadWav ("out/slot1-main.wav");
        ASSERT_EQ (main.getNumChannels(), 2);
        const int onset = FirstSound (main);
        ASSERT_GE (onset, 0) << "the pad sounds";
        EXPECT_GE (onset, 29 * 512) << "nothing before the pad";
        const int window = rate / 2;
        ASSERT_GT (main.getNumSamples(), onset + rate / 20 + window);
        for (int channel = 0; channel < 2; ++channel)
        {
            const double cyclesPerFrame = Frequency (main, channel, onset + rate / 20, window);
            EXPECT_NEAR (cyclesPerFrame * rate, toneFrequency, 1.0) << "channel " << channel;
        }
        EXPECT_GT (main.getMagnitude (0, onset, window), 0.02f) << "well above the noise floor";
        fs::remove_all (folder / "out");
    }
    // At another rate the stream played the copy made beside the file, at that rate.
    for (const char* copy : { "samples/tone.wav.48000", "samples/tone.wav.22050", "samples/tone.wav.32000", "samples/tone.wav.192000" })
        EXPECT_TRUE (fs::exists (folder / copy)) << copy;
}

TEST_F (VexelSampleTrackTest, ASixtySecondSampleStreamsWithoutAGapInAnOfflineRender)
{
    // vexel-host renders many times faster than real time and tells the
    // plug-in so: each block waits for the disk reads its stream asked for,
    // so every 100 ms of the minute-long tone is there at its level, the
    // blocks read long after the first 0.74 s included.
    WriteTone ("tone.wav", 60.0);
    const HostRun run = Render (fileRate, 61.5);
    ASSERT_EQ (run.exitCode, 0) << run.out << run.err;
    const auto main = ReadWav ("out/slot1-main.wav");
    const int onset = FirstSound (main);
    ASSERT_GE (onset, 0) << "the pad sounds";
    const int window = fileRate / 10;
    ASSERT_GT (main.getNumSamples(), onset + 60 * fileRate - window);
    const float first = main.getRMSLevel (0, onset + window, window);
    ASSERT_GT (first, 0.02f);
    int gaps = 0;
    for (int at = onset + window; at + window <= onset + 60 * fileRate - window; at += window)
    {
        const float level = main.getRMSLevel (0, at, window);
        if (std::fabs (20.0 * std::log10 (std::max (level, 1e-9f) / first)) > 1.0)
            ++gaps;
    }
    EXPECT_EQ (gaps, 0) << "windows of the tone that are not at its level";
}

// vexel-host on the plug-in with a fresh data folder: the plug-in installs
// its factory library there, and each factory project, loaded by name
// through its preset manager, plays: its drums sound, a panned one leans to
// its side, a soft hit is quieter than a hard one, and its song runs on the
// grid of the tempo to its closing hit; host notes 36 to 51 play its pads. A
// file of the user's at a factory place is kept.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
namespace fs = std::filesystem;
using vexel_test::HostRun;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
constexpr int hardBlock = 20;
constexpr int softBlock = 150;
constexpr int endBlock = 280;

double Peak (const juce::AudioBuffer<float>& audio, int channel, int from, int to)
{
    to = std::min (to, audio.getNumSamples());
    return from < to ? (double) audio.getMagnitude (channel, from, to - from) : 0.0;
}

struct ProjectCase
{
    const char* name;
    int track;     // a drum panned off centre
    bool left;     // to the left
};

std::ostream& operator<< (std::ostream& out, const ProjectCase& c)
{
    return out << c.name;
}

class VexelFactoryLibraryTest : public vexel_test::RtasHostFixture, public ::testing::WithParamInterface<ProjectCase>
{
protected:
    fs::path LibraryFolder() const { return LibraryOf (folder); }

    /** The main pair of `seconds` of a factory project under the script's
        lines (each an --at); empty when the run failed. */
    juce::AudioBuffer<float> RenderProject (const char* project, const char* seconds, const std::vector<std::string>& script)
    {
        std::vector<std::string> arguments { "--settle", "4000", "--seconds", seconds, "--output-dir", "out",
                                             "--quiet-controls", "--project", project };
        vexel_test::AppendScript (arguments, script);
        const HostRun run = Host (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        juce::AudioBuffer<float> audio = run.exitCode == 0 ? ReadWav ("out/slot1-main.wav") : juce::AudioBuffer<float>();
        EXPECT_EQ (audio.getNumChannels(), 2);
        return audio.getNumChannels() == 2 ? audio : juce::AudioBuffer<float>();
    }
};

const ProjectCase projects[] = {
    { "Analog Heat", 6, true },   // the low tom
    { "Neon Circuit", 11, false }, // the high synth tom
    { "Hand Drums", 5, true },    // the high bongo
    { "Tape Samples", 9, false }, // the sampled high tom
};
} // namespace

TEST_P (VexelFactoryLibraryTest, EachProjectPlaysItsDrumsPlacedAndWithDynamics)
{
    const ProjectCase& c = GetParam();
    const std::string track = std::to_string (c.track);
    const auto at = [] (int block, const std::string& what) { return std::to_string (block) + " " + what; };
    const HostRun run = Host ({ "--settle", "4000", "--blocks", std::to_string (endBlock), "--output-dir", "out", "--quiet-controls",
                                "--project", c.name, "--at", at (hardBlock, "pad " + track + " 127"),
                                "--at", at (hardBlock + 8, "pad " + track + " 0"), "--at", at (softBlock, "pad " + track + " 40"),
                                "--at", at (softBlock + 8, "pad " + track + " 0") });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NE (run.out.find ("load-project slot=1 name=\"" + std::string (c.name) + "\" result=1"), std::string::npos) << run.out;

    const juce::AudioBuffer<float> audio = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (audio.getNumChannels(), 2);
    const int hard = hardBlock * blockFrames, soft = softBlock * blockFrames, end = endBlock * blockFrames;
    EXPECT_LT (Peak (audio, 0, 0, hard) + Peak (audio, 1, 0, hard), 1e-4) << "silent before the first hit";

    const double hardLeft = Decibels (Peak (audio, 0, hard, soft)), hardRight = Decibels (Peak (audio, 1, hard, soft));
    const double softPeak = Decibels (std::max (Peak (audio, 0, soft, end), Peak (audio, 1, soft, end)));
    EXPECT_GT (std::max (hardLeft, hardRight), -36.0) << "a hard hit is heard";
    EXPECT_LT (std::max (hardLeft, hardRight), -1.0) << "and does not clip";
    EXPECT_GT (c.left ? hardLeft - hardRight : hardRight - hardLeft, 2.0) << "left " << hardLeft << " right " << hardRight;
    EXPECT_LT (softPeak, std::max (hardLeft, hardRight) - 4.0) << "velocity 40 against 127";
    EXPECT_GT (softPeak, -60.0) << "a soft hit is still heard";
}

INSTANTIATE_TEST_SUITE_P (Projects, VexelFactoryLibraryTest, ::testing::ValuesIn (projects));

TEST_F (VexelFactoryLibraryTest, TheSongOfAProjectRunsOnTheGridOfItsTempo)
{
    // Song mode, the host's transport and its tempo: 160 BPM, so the song's 16 entries pass in 25 seconds.
    const juce::AudioBuffer<float> audio = RenderProject (
        "Analog Heat", "27", { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 160", "0 parameter 3144 1", "0 play" });
    const std::vector<double> onsets = vexel_test::Onsets (audio, rate);
    ASSERT_GE (onsets.size(), 12u);
    // Most hits land on a sixteenth; the others are the swung sixteenths, the
    // ratchets' repeats and the pushed hits.
    const double step = 60.0 / 160.0 / 4.0;
    EXPECT_GT (vexel_test::ShareOnGrid (onsets, step), 0.6);
    // The chain runs to its last entry, the closing hit, whose bar is far
    // quieter than the grooves' (a pattern looping outside song mode has none).
    const int bar = (int) (16 * step * rate);
    std::vector<double> levels;
    for (int start = 0; start + bar <= audio.getNumSamples(); start += bar)
        levels.push_back (Decibels (0.5 * (audio.getRMSLevel (0, start, bar) + audio.getRMSLevel (1, start, bar))));
    ASSERT_GE (levels.size(), 17u);
    std::vector<double> sorted = levels;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_LT (sorted.front(), sorted[sorted.size() / 2] - 8.0);
}

TEST_F (VexelFactoryLibraryTest, WhenTheHostsTempoIsNoLongerFollowedTheProjectPlaysAtItsOwn)
{
    // "Hand Drums" holds 104 BPM. The host's 160 is followed while the instance
    // settles; then its Tempo switch goes off and the pattern plays.
    const double ownStep = 60.0 / 104.0 / 4.0, hostStep = 60.0 / 160.0 / 4.0;
    const juce::AudioBuffer<float> audio = RenderProject (
        "Hand Drums", "6", { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 160", "8 parameter 3017 0", "12 play" });
    std::vector<double> onsets = vexel_test::Onsets (audio, rate);
    ASSERT_GE (onsets.size(), 12u);
    // On the grid from the first hit, where the pattern starts.
    const double start = onsets.front();
    for (double& t : onsets)
        t -= start;
    EXPECT_GT (vexel_test::ShareOnGrid (onsets, 2.0 * ownStep), 0.45) << "the project's 104 BPM";
    EXPECT_LT (vexel_test::ShareOnGrid (onsets, 2.0 * hostStep), 0.3) << "not the host's 160";
}

TEST_F (VexelFactoryLibraryTest, TheClosedHatCutsTheOpenHatOfItsChokeGroup)
{
    // "Analog Heat": the open hat (pad 5) rings; the closed hat (pad 4), of
    // the same group, cuts it. The open hat's sends are closed, so what is
    // left after the cut would be the open hat itself.
    const auto level = [] (const juce::AudioBuffer<float>& audio, double from, double to) {
        const int start = (int) (from * rate), length = (int) ((to - from) * rate);
        return Decibels (std::max (audio.getRMSLevel (0, start, length), audio.getRMSLevel (1, start, length)));
    };
    const std::vector<std::string> openHat { "0 parameter 77 0", "0 parameter 93 0", "20 pad 5 127", "60 pad 5 0" };
    const juce::AudioBuffer<float> alone = RenderProject ("Analog Heat", "1.5", openHat);
    std::vector<std::string> choked = openHat;
    choked.insert (choked.end(), { "40 pad 4 127", "42 pad 4 0" });
    const juce::AudioBuffer<float> cut = RenderProject ("Analog Heat", "1.5", choked);
    ASSERT_EQ (alone.getNumChannels(), 2);
    ASSERT_EQ (cut.getNumChannels(), 2);

    // The closed hat sounds at block 40 (0.46 s) and is over 60 ms later.
    EXPECT_GT (level (alone, 0.25, 0.45), -50.0) << "the open hat is heard";
    EXPECT_GT (level (alone, 0.53, 0.6), -70.0) << "and still rings where the closed hat would be over";
    EXPECT_NEAR (level (cut, 0.25, 0.45), level (alone, 0.25, 0.45), 0.5) << "until the cut";
    EXPECT_LT (level (cut, 0.53, 0.6), -120.0) << "the cut open hat is silent";
}

TEST_F (VexelFactoryLibraryTest, HostNotes36To51PlayTheSixteenPadsOfAFactoryProject)
{
    ASSERT_TRUE (vexel_test::WritePadNotesMidiFile (folder / "pads.mid"));
    const HostRun run = Host ({ "--settle", "4000", "--seconds", "4.5", "--output-dir", "out", "--quiet-controls", "--project",
                                "Hand Drums", "--midi-file", "pads.mid" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const juce::AudioBuffer<float> audio = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (audio.getNumChannels(), 2);
    int heard = 0;
    for (int pad = 0; pad < 16; ++pad)
    {
        const int at = (int) ((pad + 1) * 0.25 * rate);
        const double before = std::max (Peak (audio, 0, at - 512, at - 32), Peak (audio, 1, at - 512, at - 32));
        const double after = std::max (Peak (audio, 0, at - 32, at + 2048), Peak (audio, 1, at - 32, at + 2048));
        EXPECT_TRUE (after > 0.01 && after > 1.8 * before) << "pad " << pad + 1 << ": " << before << " then " << after;
        heard += after > 0.01 && after > 1.8 * before ? 1 : 0;
    }
    EXPECT_EQ (heard, 16);
}

TEST_F (VexelFactoryLibraryTest, AFileOfTheUsersAtAFactoryPlaceIsKept)
{
    const fs::path own = LibraryFolder() / "Factory" / "Analog Heat" / "Analog Heat.dat";
    fs::create_directories (own.parent_path());
    Write ((own.lexically_relative (folder)).string(), "the user's own bytes");
    const HostRun run = Host ({ "--blocks", "4", "--quiet-controls" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Read ((own.lexically_relative (folder)).string()), "the user's own bytes");
    for (const char* other : { "Neon Circuit", "Hand Drums", "Tape Samples" })
        EXPECT_TRUE (fs::is_regular_file (LibraryFolder() / "Factory" / other / (std::string (other) + ".dat"))) << other;
    EXPECT_TRUE (fs::is_regular_file (LibraryFolder() / "Factory" / "Tape Samples" / "Samples" / "DustyKick.wav"));
}

// vexel-host asking the plug-in for its own audio export: a pattern, a bank
// and the song into 16-bit stereo WAV files, the decay setting, and a target
// that cannot be written.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using vexel_test::Field;
using vexel_test::HostRun;
namespace fs = std::filesystem;

class VexelRtasExportTest : public vexel_test::GrooveHostFixture
{
protected:
    /** A run whose exports all succeed (exit status 0), or one that fails (3). */
    HostRun Export (const std::vector<std::string>& lines, int exitCode = 0)
    {
        std::vector<std::string> args = { "--settle", "4000", "--blocks", "40", "--quiet-controls", "--at", "0 tempo 120" };
        vexel_test::AppendScript (args, lines);
        auto run = Host (args, VEXEL_HOST_PATH, "VEXEL_DIALOGS=dismiss");
        EXPECT_EQ (run.exitCode, exitCode) << run.out << run.err;
        return run;
    }

    static int64_t Frames (const juce::AudioBuffer<float>& b) { return b.getNumSamples(); }

    void Format (const std::string& name, int& channels, double& rate, unsigned& bits)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::FileInputStream (juce::File ((folder / name).string())), true));
        ASSERT_NE (reader, nullptr) << name;
        channels = (int) reader->numChannels;
        rate = reader->sampleRate;
        bits = reader->bitsPerSample;
    }
};
} // namespace

TEST_F (VexelRtasExportTest, APatternTheDecayABankAndTheSongAreExported)
{
    auto run = Export ({ "1 parameter 3021 0", "10 export-audio A 1 plain.wav", "11 parameter 3021 1", "20 export-audio A 1 decay.wav",
                         "21 parameter 3021 0", "22 export-audio B all bank.wav", "23 export-song song.wav" });
    const auto lines = run.Lines ("export-audio ");
    ASSERT_EQ (lines.size(), 4u) << run.out;
    for (const auto& line : lines)
        EXPECT_EQ (Field (line, "result"), "1") << line;
    EXPECT_EQ (Field (lines[1], "bank"), "0");
    EXPECT_EQ (Field (lines[2], "pattern"), "-1");
    EXPECT_EQ (Field (lines[3], "bank"), "-2");

    int channels = 0;
    double rate = 0.0;
    unsigned bits = 0;
    Format ("plain.wav", channels, rate, bits);
    const auto plain = ReadWav ("plain.wav");
    EXPECT_EQ (channels, 2);
    EXPECT_EQ (rate, 44100.0);
    EXPECT_EQ (bits, 16u);
    // A whole number of steps of a sixteenth at 120 BPM (5512.5 frames), rounded down.
    ASSERT_GT (Frames (plain), 0);
    const double steps = Frames (plain) / 5512.5;
    EXPECT_NEAR (steps, std::round (steps), 1.0 / 5512.5 + 1e-9);
    EXPECT_GT (plain.getMagnitude (0, Frames (plain)), 0.05f) << "the tests' groove sounds";
    // The first trig lies on the first frame: the export starts on the pattern's start.
    EXPECT_GT (plain.getMagnitude (0, 0, 64), 0.01f);

    EXPECT_EQ (Frames (ReadWav ("decay.wav")), 2 * Frames (plain)) << "the decay renders one more length";
    EXPECT_GE (Frames (ReadWav ("bank.wav")), 16 * 5512) << "16 patterns of at least one step";
    EXPECT_GT (Frames (ReadWav ("song.wav")), 0);
}

TEST_F (VexelRtasExportTest, TheExportSoundsAsTheHostHearsThePatternPlayed)
{
    // Two runs from the same settled start: one exports pattern A1 before
    // block 1 (after its 96,000 settling frames), the other renders those
    // frames itself, 3000 blocks of 32 with the transport stopped, and then
    // plays. The export must be what the host heard, frame for frame, up to
    // the 16-bit rounding: all but the last part-block, where the host goes on
    // into the pattern's next turn and the export stops at its end. The
    // export plays at the project's own tempo, so the host lets it play at
    // that tempo too.
    const std::vector<std::string> common = { "--settle-exactly", "200", "--block-size", "32", "--quiet-controls",
                                              "--at", "0 parameter 3021 0", "--at", "0 parameter 3017 0" };
    auto exportArgs = common;
    exportArgs.insert (exportArgs.end(), { "--blocks", "2", "--at", "1 export-audio A 1 exported.wav" });
    auto exported = Host (exportArgs, VEXEL_HOST_PATH, "VEXEL_DIALOGS=dismiss");
    ASSERT_EQ (Field (exported.Line ("export-audio "), "result"), "1") << exported.out << exported.err;

    const fs::path second = folder / "second";
    fs::create_directories (second / "config");
    StartWithTheDefaultProject (second);
    auto playArgs = common;
    playArgs.insert (playArgs.end(), { "--blocks", "9000", "--output-dir", "out", "--at", "3001 play" });
    auto played = Host (playArgs, VEXEL_HOST_PATH,
                        "VEXEL_DIALOGS=dismiss VEXEL_DATA_DIR=" + vexel_test::Quote ((second / "data").string())
                            + " VEXEL_CONFIG_DIR=" + vexel_test::Quote ((second / "config").string()));
    ASSERT_EQ (played.exitCode, 0) << played.err;

    const auto file = ReadWav ("exported.wav");
    const auto host = ReadWav ("out/slot1-main.wav");
    const int start = 3001 * 32;
    const int frames = file.getNumSamples() / 32 * 32;
    ASSERT_GT (frames, 44100);
    ASSERT_GE (host.getNumSamples(), start + frames);
    float worst = 0.0f;
    int worstFrame = -1;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            if (const float d = std::abs (file.getSample (c, i) - host.getSample (c, start + i)); d > worst)
            {
                worst = d;
                worstFrame = i;
            }
    EXPECT_LE (worst, 2.5f / 32768.0f) << "at frame " << worstFrame;
    EXPECT_GT (file.getMagnitude (0, frames), 0.05f);
}

TEST_F (VexelRtasExportTest, ATargetThatCannotBeWrittenFails)
{
    ASSERT_TRUE (juce::File ((folder / "blocker").string()).replaceWithText ("keep"));
    // The failure is the run's: it says why and ends there, before block 5.
    auto run = Export ({ "5 export-audio D 16 blocker/x.wav", "5 status", "6 status" }, 3);
    EXPECT_EQ (Field (run.Line ("export-audio "), "result"), "0") << run.out;
    EXPECT_NE (run.err.find ("Can not open file:"), std::string::npos) << run.err;
    EXPECT_NE (run.err.find ("script line 2, slot 1: the audio export to " + (folder / "blocker/x.wav").string() + " failed"),
               std::string::npos) << run.err;
    EXPECT_EQ (run.Lines ("status slot=1").size(), 1u) << "the block's other commands run, no later block";
    EXPECT_EQ (juce::File ((folder / "blocker").string()).loadFileAsString(), "keep");
}

TEST_F (VexelRtasExportTest, BadArgumentsAreRefusedBeforeTheRun)
{
    for (const std::string line : { "1 export-audio E 1 x.wav", "1 export-audio A 17 x.wav", "1 export-audio A 1", "1 export-song" })
    {
        auto run = Host ({ "--blocks", "2", "--at", line });
        EXPECT_NE (run.exitCode, 0) << line;
        EXPECT_NE (run.err.find ("takes"), std::string::npos) << line << ": " << run.err;
    }
}

// The plug-in's audio export against what the sequencer plays: a bank and the
// song of a factory project exported in one file each, pattern for pattern as
// vexel-host hears them played after the same stop; the same export twice;
// the playback after an export; and an export right after a project load.
//
// The export's tolerance against playback: each pattern's difference is at
// least 30 dB under the pattern, and each step that sounds (within 20 dB of
// the pattern's loudest) has the level it has when played, within 0.5 dB.
// Most patterns are the same up to the last bit; the largest difference
// left lies in the last step of a pattern that ends on repeats.

#include "RenderMeasures.h"
#include "RtasHostFixture.h"

#include "FactoryProjectDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::Field;
using vexel_test::HostRun;
namespace fs = std::filesystem;

/** A (bank, pattern) the export renders. */
using Entry = std::pair<int, int>;

const char* const project = "Analog Heat";
/** The song chain of the factory project above (its entries' bank and pattern, in order). */
std::vector<Entry> FactorySong()
{
    std::vector<Entry> entries;
    for (const auto& design : vexel_tools::FactoryProjectDesigns())
        if (std::string (design.name) == project)
            for (const int entry : design.song)
                entries.emplace_back (entry / 16, entry % 16);
    return entries;
}
/** The export lets the engine settle this long, transport stopped, before each pattern. */
constexpr int settleBlocks = 96000 / 32;
constexpr int stepsPerPattern = 16; // every pattern of the factory project

double Rms (const juce::AudioBuffer<float>& b, int start, int count)
{
    double sum = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = start; i < start + count; ++i)
            sum += (double) b.getSample (c, i) * b.getSample (c, i);
    return count > 0 ? std::sqrt (sum / (2.0 * count)) : 0.0;
}

/** How two renders of one pattern differ: the difference under the played one, in dB, and the
    largest gap between the levels of a step (of the steps that sound: within 20 dB of the loudest). */
struct PatternComparison
{
    double differenceDb = 0.0;
    double worstStepDb = 0.0;
    double playedDb = 0.0;
    double exportedDb = 0.0;
};

PatternComparison Compare (const juce::AudioBuffer<float>& exported, int exportStart, const juce::AudioBuffer<float>& played,
                           int playedStart, int frames)
{
    PatternComparison result;
    juce::AudioBuffer<float> difference (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            difference.setSample (c, i, exported.getSample (c, exportStart + i) - played.getSample (c, playedStart + i));
    result.playedDb = Decibels (Rms (played, playedStart, frames));
    result.exportedDb = Decibels (Rms (exported, exportStart, frames));
    result.differenceDb = Decibels (Rms (difference, 0, frames)) - result.playedDb;

    const int step = frames / stepsPerPattern;
    double loudest = -999.0;
    for (int s = 0; s < stepsPerPattern; ++s)
        loudest = std::max (loudest, Decibels (Rms (played, playedStart + s * step, step)));
    for (int s = 0; s < stepsPerPattern; ++s)
    {
        const double p = Decibels (Rms (played, playedStart + s * step, step));
        if (p > loudest - 20.0)
            result.worstStepDb = std::max (result.worstStepDb, std::abs (Decibels (Rms (exported, exportStart + s * step, step)) - p));
    }
    return result;
}

class VexelRtasExportPlaybackTest : public vexel_test::RtasHostFixture
{
protected:
    /** vexel-host in the sub-folder `name`, with data and settings of its own, on the factory project. */
    HostRun Run (const std::string& name, std::vector<std::string> args, const std::vector<std::string>& lines)
    {
        const fs::path root = folder / name;
        const std::string environment = vexel_test::PrivateDataEnvironment (root);
        args.insert (args.begin(), { "--project", project, "--quiet-controls", "--input", "silence" });
        vexel_test::AppendScript (args, lines);
        auto run = Host (args, VEXEL_HOST_PATH, environment);
        EXPECT_EQ (run.exitCode, 0) << run.out << run.err;
        return run;
    }

    /** What the export does, played by the host in 32-frame blocks from block 1: for each entry
        the pattern chosen, the engine left stopped for the export's settling, the pattern played
        for `frames` and stopped at its start again. The blocks where each entry starts playing. */
    static std::vector<int> PlayAsTheExportDoes (const std::vector<Entry>& entries, int frames, std::vector<std::string>& lines)
    {
        lines.push_back ("1 parameter 2984 1"); // a chosen pattern plays at once, as in the export
        std::vector<int> starts;
        int block = 1;
        for (const auto& [bank, pattern] : entries)
        {
            // The host's next bank and next pattern controls (bank / 3, pattern / 15).
            lines.push_back (std::to_string (block) + " parameter 768 " + std::to_string (bank / 3.0));
            lines.push_back (std::to_string (block) + " parameter 767 " + std::to_string (pattern / 15.0));
            block += settleBlocks;
            lines.push_back (std::to_string (block) + " play");
            starts.push_back (block);
            // The stop comes before the export's last part-block: there the export stops at
            // the pattern's end, where playback would go on into the pattern's next turn.
            lines.push_back (std::to_string (block + frames / 32) + " stop");
            lines.push_back (std::to_string (block + frames / 32) + " locate 0");
            block += (frames + 31) / 32;
        }
        return starts;
    }

    /** Exports `command` (an export-audio or export-song line's tail) in one run and plays its
        entries in another, both from a freshly loaded project, and compares them pattern by pattern. */
    void ExpectExportAsPlayed (const std::string& command, const std::vector<Entry>& entries)
    {
        const std::vector<std::string> common = { "--settle-exactly", "200", "--block-size", "32" };
        const std::vector<std::string> setup = { "0 parameter 3021 0", "0 parameter 3017 0" }; // no decay; the project's tempo
        auto exportLines = setup;
        exportLines.push_back ("1 " + command + " export/exported.wav");
        auto exportArgs = common;
        exportArgs.insert (exportArgs.end(), { "--blocks", "2" });
        const auto exportRun = Run ("export", exportArgs, exportLines);
        ASSERT_EQ (Field (exportRun.Line ("export-audio "), "result"), "1") << exportRun.out << exportRun.err;
        const auto exported = ReadWav ("export/exported.wav");
        ASSERT_EQ (exported.getNumSamples() % (int) entries.size(), 0) << "every pattern of the project is as long as the others";
        const int frames = exported.getNumSamples() / (int) entries.size();
        ASSERT_GT (frames, 44100);

        auto playLines = setup;
        const auto starts = PlayAsTheExportDoes (entries, frames, playLines);
        auto playArgs = common;
        playArgs.insert (playArgs.end(), { "--blocks", std::to_string (starts.back() + frames / 32 + 10), "--output-dir", "played/out" });
        Run ("played", playArgs, playLines);
        const auto played = ReadWav ("played/out/slot1-main.wav");
        ASSERT_GE (played.getNumSamples(), starts.back() * 32 + frames);

        int sounding = 0;
        for (size_t k = 0; k < entries.size(); ++k)
        {
            const auto c = Compare (exported, (int) k * frames, played, starts[k] * 32, frames / 32 * 32);
            const std::string where = command + ", entry " + std::to_string (k) + " (bank " + std::to_string (entries[k].first)
                                    + ", pattern " + std::to_string (entries[k].second) + ")";
            if (c.playedDb < -90.0)
            {
                EXPECT_LT (c.exportedDb, -90.0) << where << ": played silent";
                continue;
            }
            ++sounding;
            EXPECT_GT (c.exportedDb, c.playedDb - 1.0) << where;
            EXPECT_LT (c.differenceDb, -30.0) << where;
            EXPECT_LT (c.worstStepDb, 0.5) << where;
        }
        EXPECT_GE (sounding, 4) << "the patterns compared are not all empty";
    }
};
} // namespace

TEST_F (VexelRtasExportPlaybackTest, EveryPatternOfABankExportSoundsAsTheSequencerPlaysIt)
{
    std::vector<Entry> bank;
    for (int p = 0; p < 16; ++p)
        bank.emplace_back (0, p);
    ExpectExportAsPlayed ("export-audio A all", bank);
}

TEST_F (VexelRtasExportPlaybackTest, EveryPatternOfASongExportSoundsAsTheSequencerPlaysIt)
{
    ExpectExportAsPlayed ("export-song", FactorySong());
}

TEST_F (VexelRtasExportPlaybackTest, AnExportGivesTheSameFileEveryTimeAndLeavesThePlaybackAsItWas)
{
    // The host plays four bars of A1 at its own tempo, the instance exports bank A (at the
    // project's tempo), the host plays a while, the bank is exported again, and the host plays
    // the four bars again.
    const int bar = 88200; // 16 sixteenths at 120 BPM
    const int barBlocks = bar / 512 + 1;
    const int before = 2, after = 1001;
    const std::vector<std::string> lines = {
        "0 tempo 120",
        std::to_string (before) + " play", std::to_string (before + 4 * barBlocks) + " stop",
        std::to_string (before + 4 * barBlocks) + " locate 0",
        "700 export-audio A all run/first.wav",
        "701 play", "900 stop", "900 locate 0",
        "1000 export-audio A all run/again.wav",
        std::to_string (after) + " play", std::to_string (after + 4 * barBlocks) + " stop",
    };
    Run ("run", { "--settle-exactly", "200", "--block-size", "512", "--blocks", std::to_string (after + 4 * barBlocks + 2), "--output-dir", "run/out" },
         lines);

    const auto first = ReadWav ("run/first.wav");
    const auto again = ReadWav ("run/again.wav");
    ASSERT_GT (first.getNumSamples(), 16 * 44100);
    ASSERT_EQ (again.getNumSamples(), first.getNumSamples());
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < first.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (first.getSample (c, i) - again.getSample (c, i)));
    EXPECT_EQ (worst, 0.0f) << "the same export gives the same file";
    EXPECT_GT (first.getMagnitude (0, first.getNumSamples()), 0.1f);

    // After an export the host hears what it heard before, sample for sample.
    const auto played = ReadWav ("run/out/slot1-main.wav");
    const int from = before * 512, to = after * 512;
    ASSERT_GE (played.getNumSamples(), to + 4 * bar);
    float difference = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4 * bar; ++i)
            difference = std::max (difference, std::abs (played.getSample (c, from + i) - played.getSample (c, to + i)));
    EXPECT_EQ (difference, 0.0f);
    EXPECT_GT (Decibels (Rms (played, to, 4 * bar)), -40.0) << "the bars sound";
}

TEST_F (VexelRtasExportPlaybackTest, AnExportRightAfterALoadWaitsForItAndPlaysAtTheProjectsTempo)
{
    // The same export of A1 made after the loaded project has reached the engine, and made 10,
    // 30 and 60 host blocks after a load of it, while its programs are still on their way, is the
    // same up to the last bit. The host plays at 120 BPM, the project at 96 BPM.
    Run ("settled", { "--settle", "4000", "--blocks", "3" }, { "0 tempo 120", "1 export-audio A 1 settled/a.wav" });
    const auto settled = ReadWav ("settled/a.wav");
    const double seconds = settled.getNumSamples() / 44100.0;
    EXPECT_NEAR (seconds, 16 * 60.0 / (96.0 * 4), 0.001) << "16 sixteenths at 96 BPM";
    ASSERT_GT (settled.getMagnitude (0, settled.getNumSamples()), 0.1f);

    for (const int delay : { 10, 30, 60 })
    {
        const std::string name = "after" + std::to_string (delay);
        const auto run = Run (name, { "--blocks", std::to_string (delay + 2) },
                              { "0 tempo 120", "1 load-project " + std::string (project), std::to_string (1 + delay) + " export-audio A 1 " + name + "/a.wav" });
        EXPECT_EQ (Field (run.Line ("export-audio "), "result"), "1") << name;
        const auto exported = ReadWav (name + "/a.wav");
        ASSERT_EQ (exported.getNumSamples(), settled.getNumSamples()) << name << ": at the project's tempo";
        float worst = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < exported.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (exported.getSample (c, i) - settled.getSample (c, i)));
        EXPECT_LE (worst, 1.5f / 32768.0f) << name << ": the export waited for the load";
    }
}

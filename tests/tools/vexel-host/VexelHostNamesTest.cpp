// vexel-host naming what its user names: a parameter by the name the plug-in
// gives it, the common jobs by commands of their own (song mode, the tempo
// followed, the metronome, a slot's effect by its name), the library's
// projects and the length of a project's song.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::Field;
using vexel_test::HostRun;

constexpr int rate = 44100;

class VexelHostNamesTest : public vexel_test::RtasHostFixture
{
protected:
    /** The (id, value) of every parameter line of a run. */
    static std::vector<std::pair<std::string, std::string>> Writes (const HostRun& run)
    {
        std::vector<std::pair<std::string, std::string>> writes;
        for (const auto& line : run.Lines ("parameter slot=1 "))
        {
            EXPECT_EQ (Field (line, "result"), "1") << line;
            writes.emplace_back (Field (line, "id"), Field (line, "value"));
        }
        return writes;
    }

    /** The value the host sees of control `index`, listed at block 1. */
    static std::string ControlValue (const HostRun& run, int index)
    {
        for (const auto& line : run.Lines ("control slot=1 "))
            if (Field (line, "index") == std::to_string (index))
                return Field (line, "value");
        return {};
    }
};
} // namespace

TEST_F (VexelHostNamesTest, AParameterNamedAsThePlugInNamesItIsTheOneItsIdWrites)
{
    // The start project of a fresh library names its drums: track 1 is "BD".
    const struct
    {
        const char* name;
        int id;
        const char* shown; // the name the line reports
    } cases[] = {
        { "1 BD Vol", 39, " 1 BD Vol" },       // a host parameter before the selected drum's of that name
        { "1 bd   PAN", 57, " 1 BD Pan" },     // the case of letters and the spaces between words aside
        { "Main Volume", 0, "Main Volume" },
        { "1 BD Pitch", 143, " 1 BD Pitch" },  // an assignable knob, by its project's name for it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto named = Host ({ "--blocks", "2", "--quiet-controls", "--at", std::string ("0 parameter ") + c.name + " 0.3",
                                   "--at", "1 controls" });
        ASSERT_EQ (named.exitCode, 0) << named.err;
        const auto line = named.Line ("parameter slot=1 ");
        EXPECT_EQ (Field (line, "id"), std::to_string (c.id)) << line;
        EXPECT_NE (line.find (std::string ("name=\"") + c.shown + "\""), std::string::npos) << line;
        const auto byId = Host ({ "--blocks", "2", "--quiet-controls", "--at", "0 parameter " + std::to_string (c.id) + " 0.3",
                                  "--at", "1 controls" });
        ASSERT_EQ (byId.exitCode, 0) << byId.err;
        EXPECT_EQ (Writes (named), Writes (byId));
        EXPECT_EQ (ControlValue (named, c.id + 2), ControlValue (byId, c.id + 2));
        EXPECT_FALSE (ControlValue (named, c.id + 2).empty()) << named.out;
    }

    // Heard: the kick's channel turned right down by name.
    const auto kick = [this] (const std::string& level) {
        const auto run = Host ({ "--blocks", "60", "--output-dir", "kick" + level, "--quiet-controls", "--at",
                                 "0 parameter 1 BD Vol " + level, "--at", "2 pad 1 120" });
        EXPECT_EQ (run.exitCode, 0) << run.err;
        const auto audio = ReadWav ("kick" + level + "/slot1-main.wav");
        return audio.getNumSamples() > 0 ? Decibels (audio.getRMSLevel (0, 0, audio.getNumSamples())) : 0.0;
    };
    EXPECT_GT (kick ("0.79"), -45.0);
    EXPECT_LT (kick ("0"), -90.0);
}

TEST_F (VexelHostNamesTest, EachJobCommandWritesTheParameterOfItsJob)
{
    // Each command, and the write by id it stands for (an effect's value is its kind code - 22).
    const std::pair<const char*, const char*> jobs[] = {
        { "song-mode on", "parameter 3144 1" },
        { "song-mode off", "parameter 3144 0" },
        { "follow-tempo project", "parameter 3017 0" },
        { "follow-tempo host", "parameter 3017 1" },
        { "metronome on", "parameter 3153 1" },
        { "metronome off", "parameter 3153 0" },
        { "effect return 1 Plate", "parameter 836 8" },         // the plate reverb, kind 30
        { "effect return 2 a.delay", "parameter 837 73" },      // the dub delay, kind 95, the case aside
        { "effect master 2 Comp", "parameter 835 41" },         // the compressor, kind 63
        { "effect insert 3 2 Graph EQ", "parameter 856 77" },   // track 3's second insert: the graphic EQ, kind 99
        { "effect return 1 none", "parameter 836 0" },          // the empty slot
    };
    std::vector<std::string> named { "--blocks", "2", "--quiet-controls" }, byId = named;
    for (const auto& [command, write] : jobs)
    {
        vexel_test::AppendScript (named, { std::string ("0 ") + command });
        vexel_test::AppendScript (byId, { std::string ("0 ") + write });
    }
    const auto byName = Host (named), written = Host (byId);
    ASSERT_EQ (byName.exitCode, 0) << byName.err;
    ASSERT_EQ (written.exitCode, 0) << written.err;
    EXPECT_EQ (Writes (byName).size(), std::size (jobs));
    EXPECT_EQ (Writes (byName), Writes (written));

    // A slot offers only its own kinds: the bit crusher is a track's and the master's, not a return's.
    const auto refused = Host ({ "--blocks", "2", "--at", "0 effect return 1 Crush" });
    EXPECT_EQ (refused.exitCode, 3);
    EXPECT_NE (refused.err.find ("the slot offers none of that name; it offers \"none\" \"Delay\" \"Plate\""), std::string::npos)
        << refused.err;
    for (const char* bad : { "effect return 3 Plate", "effect insert 17 1 Delay", "effect side 1 Plate", "effect return 1",
                             "song-mode maybe", "follow-tempo mine", "parameter 40" })
    {
        const auto run = Host ({ "--blocks", "2", "--at", std::string ("0 ") + bad });
        EXPECT_EQ (run.exitCode, 2) << bad;
        EXPECT_NE (run.err.find ("takes"), std::string::npos) << bad << ": " << run.err;
    }
}

TEST_F (VexelHostNamesTest, TheLibraryListsItsProjectsAndRendersNothing)
{
    const auto fresh = Host ({ "--list-projects", "--output-dir", "out" });
    ASSERT_EQ (fresh.exitCode, 0) << fresh.err;
    std::vector<std::string> names;
    for (const auto& line : fresh.Lines ("project slot=1 "))
    {
        EXPECT_EQ (Field (line, "kind"), "factory") << line;
        names.push_back (line.substr (line.find ("name=")));
    }
    EXPECT_EQ (names, (std::vector<std::string> { "name=\"Analog Heat\"", "name=\"Hand Drums\"", "name=\"Neon Circuit\"",
                                                  "name=\"Tape Samples\"" }));
    EXPECT_EQ (Field (fresh.Line ("summary slot=1"), "renders"), "0");
    EXPECT_TRUE (fresh.Line ("render ").empty());
    EXPECT_FALSE (std::filesystem::exists (folder / "out" / "slot1-main.wav"));

    // A project the user saved is listed after the factory ones, under the name a load finds it by.
    ASSERT_EQ (Host ({ "--blocks", "2", "--at", "0 save-project Mine" }).exitCode, 0);
    const auto listed = Host ({ "--list-projects" });
    const auto last = listed.Lines ("project slot=1 ").back();
    EXPECT_EQ (Field (last, "kind"), "user") << listed.out;
    EXPECT_NE (last.find ("name=\"Mine\""), std::string::npos) << last;
    const auto loaded = Host ({ "--blocks", "1", "--project", "Mine" });
    EXPECT_EQ (loaded.exitCode, 0) << loaded.err;
}

TEST_F (VexelHostNamesTest, TheSongLengthIsOnePassOfTheChainAtTheProjectsTempo)
{
    const auto asked = Host ({ "--project", "Analog Heat", "--song-length" });
    ASSERT_EQ (asked.exitCode, 0) << asked.err;
    const auto line = asked.Line ("song-length slot=1 ");
    ASSERT_FALSE (line.empty()) << asked.out;
    // Sixteen bars of 4/4 at the project's 96 BPM.
    EXPECT_EQ (Field (line, "entries"), "16");
    EXPECT_EQ (Field (line, "quarter-notes"), "64");
    EXPECT_EQ (Field (line, "bpm"), "96");
    EXPECT_EQ (Field (line, "seconds"), "40.000");
    EXPECT_EQ (Field (asked.Line ("summary slot=1"), "renders"), "0");

    // Heard: the chain's closing hit dies away within its bar, the last before
    // that many seconds, and the chain starts over there: the quietest
    // stretch of the bar before is far quieter than any of the bar after.
    const double seconds = std::stod (Field (line, "seconds"));
    const double bar = 4.0 * 60.0 / std::stod (Field (line, "bpm"));
    const auto played = Host ({ "--project", "Analog Heat", "--seconds", std::to_string (seconds + bar), "--output-dir", "song",
                                "--quiet-controls", "--at", "0 song-mode on", "--at", "0 follow-tempo project", "--at", "0 play" });
    ASSERT_EQ (played.exitCode, 0) << played.err;
    const auto audio = ReadWav ("song/slot1-main.wav");
    const int end = (int) (seconds * rate), barFrames = (int) (bar * rate), stretch = rate / 4;
    ASSERT_GE (audio.getNumSamples(), end + barFrames);
    const auto quietest = [&audio, stretch] (int from, int to) {
        double lowest = 0.0;
        for (int start = from; start + stretch <= to; start += stretch / 5)
            lowest = std::min (lowest, Decibels (audio.getRMSLevel (0, start, stretch)));
        return lowest;
    };
    const double closing = quietest (end - barFrames, end), again = quietest (end, end + barFrames);
    EXPECT_LT (closing, again - 20.0) << "the bar before " << closing << " dB, the bar after " << again << " dB";
}

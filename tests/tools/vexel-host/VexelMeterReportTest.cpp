// The engine's meter levels as the editor's meters receive them: vexel-host
// prints every kernel event the plug-in's dispatcher delivers, so a playing
// groove must show up in the meter reports, and silence must not.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

using namespace vexel_test;

namespace
{
constexpr uint32_t meterReportWord = 83 + 256 * 23;
constexpr int entryCount = 22;
constexpr int masterEntry = 20;
constexpr int silentDb = -90;

/** The (left, right) dB of every entry of one report, from its "event" line; empty when the line is no meter report. */
std::vector<std::array<int, 2>> Entries (const std::string& line)
{
    const auto at = line.find ("words=");
    if (at == std::string::npos)
        return {};
    std::vector<uint32_t> words;
    std::istringstream stream (line.substr (at + 6));
    for (std::string item; std::getline (stream, item, ',');)
        words.push_back ((uint32_t) std::stoul (item));
    if (words.size() < 12 || words[0] != meterReportWord)
        return {};
    std::vector<std::array<int, 2>> entries;
    for (int e = 0; e < entryCount; ++e)
    {
        const uint32_t half = e % 2 == 0 ? (words[(size_t) (1 + e / 2)] & 0xffffu) : (words[(size_t) (1 + e / 2)] >> 16);
        entries.push_back ({ (int8_t) (uint8_t) (half & 0xffu), (int8_t) (uint8_t) (half >> 8) });
    }
    return entries;
}

class MeterReportTest : public RtasHostFixture
{
protected:
    std::vector<std::vector<std::array<int, 2>>> Reports (const std::vector<std::string>& extra)
    {
        std::vector<std::string> args { "--project", "Analog Heat", "--seconds", "3", "--events", "--quiet-controls" };
        args.insert (args.end(), extra.begin(), extra.end());
        const HostRun run = Host (args);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        std::vector<std::vector<std::array<int, 2>>> reports;
        for (const auto& line : run.Lines ("event "))
            if (auto entries = Entries (line); ! entries.empty())
                reports.push_back (std::move (entries));
        return reports;
    }
};
} // namespace

TEST_F (MeterReportTest, APlayingGrooveMovesTheMetersAndSilenceLeavesThemDark)
{
    const auto silent = Reports ({});
    // An offline run renders faster than the dispatcher drains the events, so
    // some reports find the queue full and are dropped (the kernel's own test
    // counts them); enough of them arrive to see the levels. Silence renders
    // fastest of all, so the fewest of its reports arrive.
    ASSERT_GE (silent.size(), 3u);
    for (const auto& report : silent)
        for (int e : { 0, 1, 2, 3, 16, 17, masterEntry })
            EXPECT_EQ (report[(size_t) e][0], silentDb) << "entry " << e;

    // The render gives the plug-in's message loop a turn every 50 ms of audio,
    // as a host's pump does, so the reports are drained however fast (or, under
    // a sanitizer, slow) the render and the dispatcher run against each other.
    std::vector<std::string> play { "--at", "0 play" };
    for (int ms = 50; ms < 3000; ms += 50)
        play.insert (play.end(), { "--at", std::to_string (ms / 1000.0) + "s pump 10" });
    const auto playing = Reports (play);
    ASSERT_GE (playing.size(), 30u);
    int loudestMaster = silentDb, tracksHeard = 0, masterChanges = 0;
    std::array<bool, 16> heard {};
    for (size_t r = 0; r < playing.size(); ++r)
    {
        loudestMaster = std::max (loudestMaster, std::max (playing[r][masterEntry][0], playing[r][masterEntry][1]));
        for (int t = 0; t < 16; ++t)
            heard[(size_t) t] = heard[(size_t) t] || playing[r][(size_t) t][0] > -60;
        if (r > 0 && playing[r][masterEntry][0] != playing[r - 1][masterEntry][0])
            ++masterChanges;
    }
    for (bool h : heard)
        tracksHeard += h ? 1 : 0;
    EXPECT_GT (loudestMaster, -30) << "the groove reaches the master meter";
    EXPECT_LE (loudestMaster, 24);
    EXPECT_GE (tracksHeard, 3) << "kick, snare and hats each meter their own track";
    EXPECT_GE (masterChanges, 10) << "the levels follow the beats, report by report";
}

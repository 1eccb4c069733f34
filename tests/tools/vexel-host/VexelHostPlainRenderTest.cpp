// A plain vexel-host render, with no option but the project and play: it
// settles first, so it starts on the project's downbeat with nothing of the
// host's input in it (--no-settle gives the old start back); it prints the
// plug-in's kernel events only when asked; a long one tells its progress.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
using vexel_test::Field;
using vexel_test::HostRun;

constexpr int rate = 44100;
constexpr int blockFrames = 512;

class VexelHostPlainRenderTest : public vexel_test::RtasHostFixture
{
protected:
    /** "Analog Heat"'s first pattern played from block 0 into `output`, with the host's defaults but `extra`. */
    HostRun Groove (const std::string& output, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = { "--project", "Analog Heat", "--seconds", "2", "--output-dir", output, "--quiet-controls",
                                          "--at", "0 play" };
        args.insert (args.end(), extra.begin(), extra.end());
        auto run = Host (args);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        return run;
    }

    /** The error stream's progress lines. */
    static std::vector<std::string> Progress (const HostRun& run)
    {
        std::vector<std::string> lines;
        std::istringstream stream (run.err);
        for (std::string line; std::getline (stream, line);)
            if (line.rfind ("vexel-host: rendered ", 0) == 0)
                lines.push_back (line);
        return lines;
    }
};
} // namespace

TEST_F (VexelHostPlainRenderTest, APlainRenderStartsOnTheDownbeatWithNothingOfTheInput)
{
    const auto plain = Groove ("plain");
    EXPECT_FALSE (plain.Line ("settled blocks=").empty()) << "a render settles by default: " << plain.out;
    const auto audio = ReadWav ("plain/slot1-main.wav");
    ASSERT_EQ (audio.getNumChannels(), 2);
    ASSERT_GE (audio.getNumSamples(), rate);

    // The groove's first hit is at its first frames, and it goes on from there.
    const int hit = rate * 30 / 1000;
    EXPECT_GT (Decibels (std::max (audio.getMagnitude (0, 0, hit), audio.getMagnitude (1, 0, hit))), -30.0) << "the downbeat";
    for (int start = 0; start + rate / 4 <= rate; start += rate / 4)
        EXPECT_GT (Decibels (audio.getRMSLevel (0, start, rate / 4)), -50.0) << "no silence from " << start;

    // The render before the prepare, which passes the host's input through,
    // came before block 0: an input that can be told (the ramp) is not in it.
    // With --no-settle it is block 0 again.
    for (const bool settles : { true, false })
    {
        const std::string output = settles ? "ramp" : "unsettled";
        const auto run = Groove (output, settles ? std::vector<std::string> { "--input", "ramp" }
                                                 : std::vector<std::string> { "--no-settle", "--input", "ramp" });
        EXPECT_EQ (run.Line ("settled").empty(), ! settles) << run.out;
        const auto first = ReadWav (output + "/slot1-main.wav");
        ASSERT_GE (first.getNumSamples(), blockFrames) << output;
        float furthest = 0.0f;
        for (int i = 0; i < blockFrames; ++i)
            furthest = std::max (furthest, std::abs (first.getSample (0, i) - Ramp (i, 0)));
        if (settles)
            EXPECT_GT (furthest, 0.1f) << "block 0 is the groove's";
        else
            EXPECT_EQ (furthest, 0.0f) << "block 0 is the input's";
    }
}

TEST_F (VexelHostPlainRenderTest, KernelEventsArePrintedOnlyWhenAskedFor)
{
    const auto quiet = Groove ("quiet");
    EXPECT_TRUE (quiet.Lines ("event ").empty()) << quiet.Lines ("event ").size() << " event lines";
    const auto told = Groove ("told", { "--events" });
    EXPECT_FALSE (told.Lines ("event slot=1 words=").empty());
}

TEST_F (VexelHostPlainRenderTest, ALongRenderTellsItsProgressAtEachTenth)
{
    const auto lengthOf = [] (double seconds) { return std::vector<std::string> { "--seconds", std::to_string (seconds), "--input",
                                                                                   "silence", "--quiet-controls", "--at", "0 play" }; };
    const auto longRun = Host (lengthOf (61.0));
    ASSERT_EQ (longRun.exitCode, 0) << longRun.err;
    const auto lines = Progress (longRun);
    ASSERT_EQ (lines.size(), 10u) << longRun.err;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        EXPECT_NE (lines[k].find ("(" + std::to_string (10 * (k + 1)) + "%)"), std::string::npos) << lines[k];
        EXPECT_NE (lines[k].find (" of 61.0 seconds"), std::string::npos) << lines[k];
    }
    EXPECT_TRUE (longRun.out.find ("rendered ") == std::string::npos) << "progress stays off the output lines";

    const auto shortRun = Host (lengthOf (20.0));
    ASSERT_EQ (shortRun.exitCode, 0) << shortRun.err;
    EXPECT_TRUE (Progress (shortRun).empty()) << shortRun.err;
}
